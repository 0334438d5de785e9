/*
 * Keeps the pool behind the stroke's line vertices in one function-local static, built at first
 * use. Vertices are lent by getInstance and clone and come back through the return methods, so
 * callers hold borrowed pointers.
 */
#include "scene/display/graphics/StrokeVertex.h"

#include "scene/display/graphics/ObjectPool.h"

namespace scene::display::graphics {

namespace {
ObjectPool<StrokeVertex>& pool() {
    static ObjectPool<StrokeVertex> sPool;
    return sPool;
}
} // namespace

StrokeVertex* StrokeVertex::getInstance() {
    return pool().take();
}

void StrokeVertex::returnInstance(StrokeVertex* instance) {
    pool().give(instance);
}

void StrokeVertex::returnInstances(std::span<StrokeVertex* const> instances) {
    for (StrokeVertex* instance : instances)
        pool().give(instance);
}

StrokeVertex* StrokeVertex::clone() const {
    // A pooled vertex still carries old values; the whole assignment overwrites them.
    StrokeVertex* copy = getInstance();
    *copy = *this;
    return copy;
}

size_t StrokeVertex::poolLength() {
    return pool().numFree();
}

size_t StrokeVertex::numMade() {
    return pool().numMade();
}

} // namespace scene::display::graphics
