#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"

#include <algorithm>
#include <array>
#include <utility>

#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

// Akai's SysEx header and the LPD8's model byte.
constexpr std::uint8_t kAkai = 0x47;
constexpr std::uint8_t kAnyDevice = 0x7F;
constexpr std::uint8_t kLPD8 = 0x75;
constexpr std::uint8_t kReadCommand = 0x63;  // also the command byte of a dump
constexpr std::uint8_t kWriteCommand = 0x61;
constexpr std::uint8_t kDumpLength = 0x3A;
constexpr std::size_t kDumpHeader = 6;
constexpr std::size_t kMinimumDump = 64;
// A pad's toggle flag is data byte 5 + 4 × (pad − 1).
constexpr std::size_t kFirstToggleByte = 5;
constexpr std::size_t kToggleStride = 4;

std::size_t toggleByte(int pad) {
    return kFirstToggleByte + kToggleStride * static_cast<std::size_t>(pad - 1);
}

}  // namespace

int LPD8Hardware::Program::channel() const {
    return bytes.size() > 1 ? bytes[1] + 1 : 1;
}

std::vector<int> LPD8Hardware::Program::togglePads() const {
    std::vector<int> pads;
    for (int pad = 1; pad <= kPadCount; ++pad) {
        const std::size_t at = toggleByte(pad);
        if (at < bytes.size() && bytes[at] != 0) pads.push_back(pad);
    }
    return pads;
}

std::vector<std::uint8_t> LPD8Hardware::readRequest(int number) {
    return {kAkai, kAnyDevice, kLPD8, kReadCommand, 0x00, 0x01, static_cast<std::uint8_t>(number)};
}

std::vector<std::uint8_t> LPD8Hardware::writeRequest(std::span<const std::uint8_t> data) {
    // Sized once and filled in place: growing a vector from a list and then inserting the data
    // makes GCC 12's optimiser warn about bounds it cannot prove.
    constexpr std::array<std::uint8_t, 6> header{kAkai,         kAnyDevice, kLPD8,
                                                 kWriteCommand, 0x00,       kDumpLength};
    std::vector<std::uint8_t> payload(header.size() + data.size());
    std::copy(header.begin(), header.end(), payload.begin());
    std::copy(data.begin(), data.end(), payload.begin() + header.size());
    return payload;
}

LPD8Hardware::LPD8Hardware(Scheduler& scheduler)
    : scheduler_(scheduler), lifetime_(std::make_shared<LPD8Hardware*>(this)) {}

LPD8Hardware::~LPD8Hardware() = default;

void LPD8Hardware::received(std::span<const std::uint8_t> payload) {
    const bool isDump = payload.size() >= kMinimumDump && payload[0] == kAkai &&
                        payload[1] == kAnyDevice && payload[2] == kLPD8 &&
                        payload[3] == kReadCommand && payload[5] == kDumpLength;
    if (!isDump) return;
    const auto data = payload.subspan(kDumpHeader, kDataBytes);
    Program program{data[0], std::vector<std::uint8_t>(data.begin(), data.end())};
    const int number = program.number;
    programs.modify([&program](auto& all) { all.insert_or_assign(program.number, program); });
    resume(number, std::move(program));
}

// MARK: Reading one program

void LPD8Hardware::read(int number, ReadResult then) {
    resume(number, std::nullopt);
    if (send) send(readRequest(number));
    const std::weak_ptr<LPD8Hardware*> alive = lifetime_;
    Task timeout = scheduler_.after(kReplyTimeout, [alive, number] {
        if (const auto self = alive.lock()) (*self)->resume(number, std::nullopt);
    });
    waiting_.insert_or_assign(number, Waiter{std::move(then), std::move(timeout)});
}

void LPD8Hardware::resume(int number, std::optional<Program> program) {
    const auto found = waiting_.find(number);
    if (found == waiting_.end()) return;
    Waiter waiter = std::move(found->second);
    waiting_.erase(found);
    waiter.timeout.cancel();
    waiter.resume(std::move(program));
}

// MARK: Runs

bool LPD8Hardware::begin() {
    if (*isBusy) {
        status = std::optional<std::string>(kBusy);
        return false;
    }
    isBusy = true;
    return true;
}

void LPD8Hardware::finish(std::optional<std::string> outcome) {
    status = std::move(outcome);
    isBusy = false;
    if (auto done = std::exchange(done_, {})) done();
}

bool LPD8Hardware::readAll(std::function<void()> done) {
    if (!begin()) return false;
    done_ = std::move(done);
    readAllFrom(1, true);
    return true;
}

void LPD8Hardware::readAllFrom(int number, bool allAnswered) {
    if (number > kProgramCount) {
        finish(allAnswered ? std::nullopt : std::optional<std::string>(kNoAnswer));
        return;
    }
    read(number, [this, number, allAnswered](std::optional<Program> program) {
        readAllFrom(number + 1, allAnswered && program.has_value());
    });
}

bool LPD8Hardware::makeAllPadsMomentary(std::function<void()> done) {
    if (!begin()) return false;
    done_ = std::move(done);
    makeMomentaryFrom(1, 0);
    return true;
}

void LPD8Hardware::makeMomentaryFrom(int number, int changed) {
    if (number > kProgramCount) {
        if (changed == 0) {
            finish(std::string(kAlreadyMomentary));
        } else {
            finish("Done: every pad is momentary now (" + std::to_string(changed) + " program" +
                   (changed == 1 ? "" : "s") + " changed).");
        }
        return;
    }
    read(number, [this, number, changed](std::optional<Program> program) {
        if (!program) {
            finish(std::string(kNoAnswer));
            return;
        }
        if (program->togglePads().empty()) {
            makeMomentaryFrom(number + 1, changed);
            return;
        }
        std::vector<std::uint8_t> data = program->bytes;
        for (int pad = 1; pad <= kPadCount; ++pad) data[toggleByte(pad)] = 0;
        if (send) send(writeRequest(data));
        const std::weak_ptr<LPD8Hardware*> alive = lifetime_;
        settle_ = scheduler_.after(kWriteSettle, [alive, number, changed] {
            if (const auto self = alive.lock()) (*self)->verify(number, changed);
        });
    });
}

void LPD8Hardware::verify(int number, int changed) {
    read(number, [this, number, changed](std::optional<Program> program) {
        if (!program || !program->togglePads().empty()) {
            finish("Program " + std::to_string(number) +
                   " didn't change: the LPD8 may not take settings over MIDI");
            return;
        }
        makeMomentaryFrom(number + 1, changed + 1);
    });
}

}  // namespace veldrin
