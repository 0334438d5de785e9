#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/lang/Value.h"

#include <memory>

namespace circuit::experimentalapparatus::interfaces {

// The side of a bench shell that the apparatus reach: the apparatus it holds,
// where its property panel opens, and the option hand-over. The bench's shell
// implements it; tests use a stand-in. A shell is a display object of the bench
// container, so the apparatus find it by walking that container's children.
class IEquipmentShell {
  public:
    // Where the property panel opens for this shell, in bench units.
    struct PropertySetData {
        double propertySetX = 0;
        double propertySetY = 0;
    };

    virtual ~IEquipmentShell() = default;

    // Null while the shell holds none.
    virtual EABasePtr component() const = 0;
    // Null when the shell has no panel position.
    virtual PropertySetData* propertySetData() = 0;
    // Stores the option's data and applies it to the apparatus.
    virtual void deassignData(const platform::lang::Value& dat) = 0;
};

} // namespace circuit::experimentalapparatus::interfaces
