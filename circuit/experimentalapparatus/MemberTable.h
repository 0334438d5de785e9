#pragma once

#include "platform/geom/Point.h"
#include "scene/display/Forward.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace circuit::experimentalapparatus {

// Members of one apparatus reachable by the names its layout string and the
// solver use. A kind names its members once, in its constructor; the table
// keeps the member itself, not its value, so a sprite assigned later (or
// replaced) is the one found. Finding allocates nothing: it runs while wires
// bind and the circuit is solved.
//
// The entries point into the apparatus that owns the table, which is therefore
// never copied (EABase is not copyable).
class MemberTable {
  public:
    struct Entry {
        std::string name;
        const void* member = nullptr;
        scene::display::DisplayObjectPtr (*read)(const void*) = nullptr;
        platform::geom::Point* point = nullptr;

        // The display object the member holds now; null for a point member.
        scene::display::DisplayObjectPtr object() const { return read ? read(member) : nullptr; }
    };

    template <class T> void add(std::string_view name, const std::shared_ptr<T>& member) {
        mEntries.push_back({std::string(name), &member, &readShared<T>, nullptr});
    }
    void add(std::string_view name, platform::geom::Point& member) {
        mEntries.push_back({std::string(name), nullptr, nullptr, &member});
    }

    // The entry of that name; the one named last wins, so a kind's own names
    // shadow those its bases named before it. Null when nobody named it.
    const Entry* find(std::string_view name) const;

  private:
    template <class T> static scene::display::DisplayObjectPtr readShared(const void* member) {
        return *static_cast<const std::shared_ptr<T>*>(member);
    }

    std::vector<Entry> mEntries;
};

} // namespace circuit::experimentalapparatus
