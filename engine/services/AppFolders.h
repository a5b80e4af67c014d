#pragma once

#include <functional>
#include <string>

namespace eng {

// Where the desktop game keeps its files, after the XDG base-directory rules.
namespace AppFolders {

using Environment = std::function<const char*(const char*)>;

// $XDG_CONFIG_HOME/korvel-miner, else ~/.config/korvel-miner; "" without a home.
std::string configFolder(const Environment& environment = {});
// $XDG_DATA_HOME/korvel-miner, else ~/.local/share/korvel-miner: the app's
// writable folder (settings store, protected storage).
std::string writableFolder(const Environment& environment = {});
// The system environment when `environment` is empty.
Environment orSystem(const Environment& environment);

} // namespace AppFolders

} // namespace eng
