#include "platform/assets/Paths.h"

#include <utility>

namespace hh {

namespace {
struct Folders {
    std::string _assets;
    std::string _data;
};
Folders& State() {
    static Folders folders;
    return folders;
}
}  // namespace

void Paths::SetAssetsDir(std::string dir) {
    State()._assets = std::move(dir);
}
void Paths::SetDataDir(std::string dir) {
    State()._data = std::move(dir);
}
const std::string& Paths::AssetsDir() {
    return State()._assets;
}
const std::string& Paths::DataDir() {
    return State()._data;
}

}  // namespace hh
