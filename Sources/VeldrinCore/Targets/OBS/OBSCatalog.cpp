#include "VeldrinCore/Targets/OBS/OBSCatalog.h"

#include <utility>

#include "VeldrinCore/Targets/OBS/OBSClient.h"

namespace veldrin {

OBSCatalog::OBSCatalog(OBSClient& client) : client_(client) {}

OBSCatalog::~OBSCatalog() = default;

void OBSCatalog::loadInputs(std::function<void()> done) {
    load(
        "GetInputList", Json::object(), "inputs", "inputName",
        [this](std::vector<std::string> names) { inputs_ = std::move(names); }, std::move(done));
}

void OBSCatalog::loadItems(const std::string& scene, std::function<void()> done) {
    if (scene.empty()) {
        if (done) done();
        return;
    }
    load(
        "GetSceneItemList", Json{{"sceneName", scene}}, "sceneItems", "sourceName",
        [this, scene](std::vector<std::string> names) {
            storeEntry(sceneItems_, scene, std::move(names));
        },
        std::move(done));
}

void OBSCatalog::loadFilters(const std::string& source, std::function<void()> done) {
    if (source.empty()) {
        if (done) done();
        return;
    }
    load(
        "GetSourceFilterList", Json{{"sourceName", source}}, "filters", "filterName",
        [this, source](std::vector<std::string> names) {
            storeEntry(filters_, source, std::move(names));
        },
        std::move(done));
}

void OBSCatalog::load(const std::string& type, const Json& data, const char* listKey,
                      const char* nameKey, std::function<void(std::vector<std::string>)> store,
                      std::function<void()> done) {
    client_.request(type, data,
                    [alive = std::weak_ptr<bool>(alive_), listKey, nameKey,
                     store = std::move(store), done = std::move(done)](std::optional<Json> reply) {
                        // No answer (not connected, refused, dropped) keeps what was there.
                        if (reply && !alive.expired()) store(names(*reply, listKey, nameKey));
                        if (done) done();
                    });
}

std::vector<std::string> OBSCatalog::names(const Json& reply, const char* listKey,
                                           const char* nameKey) {
    std::vector<std::string> result;
    const auto list = reply.find(listKey);
    if (list == reply.end() || !list->is_array()) return result;
    for (const Json& element : *list) {
        if (!element.is_object()) continue;
        const auto name = element.find(nameKey);
        if (name != element.end() && name->is_string()) result.push_back(name->get<std::string>());
    }
    return result;
}

void OBSCatalog::storeEntry(Published<NameLists>& lists, const std::string& key,
                            std::vector<std::string> names) {
    NameLists entries = lists.get();
    entries[key] = std::move(names);
    lists = std::move(entries);
}

}  // namespace veldrin
