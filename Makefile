# Veldrin: the two set-up commands (`make run`, `make test`) and their helpers.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
# The test executables share precompiled headers; ccache caches their users only with these.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths inside the checkout are hashed relative to it and the build folder's own path is left
# out, so a fresh clone in another folder (as CI makes) reuses what any other clone compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE ?= 20G

.PHONY: deps run test sanitize bench fuzz format format-check build build-run clean

deps:
	@bash scripts/install-deps.sh

# `make test` (and CI) builds with warnings as errors; `make run` builds without, in its own
# folder, so a newer compiler's warning never stops anyone from running the app.
build/build.ninja:
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_WERROR=ON $(CMAKE_FLAGS)

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

build-run/build.ninja:
	cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_WERROR=OFF $(CMAKE_FLAGS)

build-run: deps build-run/build.ninja
	cmake --build build-run -j $(JOBS) --target veldrin

run: build-run
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "No display: running with QT_QPA_PLATFORM=offscreen"; \
		QT_QPA_PLATFORM=offscreen ./build-run/Sources/Veldrin/veldrin; \
	else \
		./build-run/Sources/Veldrin/veldrin; \
	fi

# A test that fails is run once more before the run fails, and every test that needed the
# second run is listed loudly at the end (scripts/run-tests.sh).
test: build
	bash scripts/run-tests.sh build $(JOBS)

# Every test (the core's, the adapters' and the UI's) under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), each test executable run once, split into $(JOBS) shards.
sanitize: deps
	bash scripts/build-sanitized.sh
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		bash scripts/run-test-shards.sh build-sanitize $(JOBS)

# The benchmarks only, optimised and warning-free (the end-to-end ones with the Linux adapters
# they drive; the app itself isn't built).
bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRIN_BENCHMARKS=ON \
		-DVELDRIN_CORE_ONLY=OFF -DVELDRIN_WERROR=ON
	cmake --build build-bench -j $(JOBS) --target \
		$$(for b in Benchmarks/*_benchmark.cpp; do basename "$$b" .cpp; done)
	@for b in build-bench/Benchmarks/*_benchmark; do [ -x "$$b" ] && "$$b"; done

# Every libFuzzer harness for FUZZ_SECONDS, growing its corpus in build-sanitize/corpus/<name>
# from the seeds in Fuzz/corpus/<name>. FUZZ_SECONDS=5 gives a quick pass.
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build build-run build-sanitize build-bench
