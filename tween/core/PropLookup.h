#pragma once

#include "tween/core/Forward.h"
#include "tween/core/NameSet.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tween::core {

// A tween's table of tweened names (for one target) to the property tween that
// drives each, in the order the names were entered.
class PropLookup {
  public:
    PropTween* find(std::string_view name) const;
    PropTweenPtr get(std::string_view name) const;
    void set(std::string_view name, PropTweenPtr node);
    bool remove(std::string_view name);
    bool empty() const { return mEntries.empty(); }
    void clear() { mEntries.clear(); }
    NameSet names() const;

  private:
    std::vector<std::pair<std::string, PropTweenPtr>> mEntries;
};

} // namespace tween::core
