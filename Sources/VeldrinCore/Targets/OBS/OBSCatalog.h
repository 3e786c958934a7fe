#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class OBSClient;

// The names OBS lists, read over the client's requests when a screen asks: its inputs, the
// sources placed in each scene and the filters of each source. Names are kept exactly as OBS
// gives them (order, spaces and duplicates included). A load replaces only its own list, and
// only when OBS answered; nothing is cleared when OBS goes away. It never changes anything in
// OBS and never loads by itself. One for the whole app, on the main thread.
class OBSCatalog {
  public:
    explicit OBSCatalog(OBSClient& client);
    ~OBSCatalog();
    OBSCatalog(const OBSCatalog&) = delete;
    OBSCatalog& operator=(const OBSCatalog&) = delete;

    const Published<std::vector<std::string>>& inputs() const { return inputs_; }
    // By scene name, and by source name.
    const Published<std::map<std::string, std::vector<std::string>>>& sceneItems() const {
        return sceneItems_;
    }
    const Published<std::map<std::string, std::vector<std::string>>>& filters() const {
        return filters_;
    }

    // Each calls `done` once OBS has answered (or the request failed), after storing what
    // came, so that a caller can load one list after another; an empty scene or source name
    // asks nothing and calls `done` at once.
    void loadInputs(std::function<void()> done = {});
    void loadItems(const std::string& scene, std::function<void()> done = {});
    void loadFilters(const std::string& source, std::function<void()> done = {});

  private:
    using NameLists = std::map<std::string, std::vector<std::string>>;

    // Sends `type` and, when OBS answers, hands `store` the "nameKey" texts of the objects in
    // the reply's `listKey` list.
    void load(const std::string& type, const Json& data, const char* listKey, const char* nameKey,
              std::function<void(std::vector<std::string>)> store, std::function<void()> done);
    static std::vector<std::string> names(const Json& reply, const char* listKey,
                                          const char* nameKey);
    static void storeEntry(Published<NameLists>& lists, const std::string& key,
                           std::vector<std::string> names);

    OBSClient& client_;
    Published<std::vector<std::string>> inputs_;
    Published<NameLists> sceneItems_;
    Published<NameLists> filters_;
    // Replies that arrive after the catalogue is gone find this expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veldrin
