/*
 * Builds and walks circular rings of pooled nodes. A caller takes nodes with getNode, links them
 * with insertAfter, and gives a whole ring back with dispose. The walks rely on the shared head
 * pointer to know where a ring ends, so links and head must be set before a ring is cloned,
 * reversed or disposed.
 */
#include "scene/display/graphics/VertexList.h"

#include "scene/display/graphics/ObjectPool.h"

#include <utility>

namespace scene::display::graphics {

namespace {
ObjectPool<VertexList>& vertexListPool() {
    static ObjectPool<VertexList> sPool;
    return sPool;
}
} // namespace

VertexList* VertexList::getNode() {
    VertexList* node = vertexListPool().take();
    node->mPooled = false;
    return node;
}

void VertexList::releaseNode(VertexList* node) {
    // NOTE: a second release would hand one node to two owners.
    if (!node || node->mPooled) return;
    // Only this node's own links are cleared; its neighbours still point at it, which dispose
    // relies on to come back round.
    node->head = nullptr;
    node->next = nullptr;
    node->prev = nullptr;
    node->index = -1;
    node->mPooled = true;
    vertexListPool().give(node);
}

void VertexList::dispose(VertexList* node) {
    // Every node of a ring points at its head, which loses its head when it is
    // released first: the walk ends when it comes back to it.
    while (node && node->head) {
        // Read before the release, which sets next to null.
        VertexList* following = node->next;
        releaseNode(node);
        node = following;
    }
}

VertexList* VertexList::clone(VertexList* vertexList) {
    if (!vertexList) return nullptr;
    VertexList* node = vertexList->head ? vertexList->head : vertexList;
    VertexList* first = nullptr;
    VertexList* last = nullptr;
    do {
        VertexList* copy = getNode();
        // The first copy is its own head; later copies point at it, never into the source ring.
        copy->head = first ? first : copy;
        copy->index = node->index;
        copy->vertex = node->vertex;
        if (first) {
            last->next = copy;
            copy->prev = last;
        } else {
            first = copy;
        }
        last = copy;
        node = node->next;
    } while (node && node->head != node);
    last->next = first;
    first->prev = last;
    return first;
}

void VertexList::reverse(VertexList* vertexList) {
    if (!vertexList) return;
    VertexList* start = vertexList->head ? vertexList->head : vertexList;
    VertexList* node = start;
    do {
        std::swap(node->next, node->prev);
        // After the swap prev holds the old next, so the walk goes on in the original direction.
        // Head and indices stay as they were.
        node = node->prev;
    } while (node && node != start);
}

VertexList* VertexList::insertAfter(VertexList* nodeA, VertexList* nodeB) {
    nodeB->next = nodeA->next;
    nodeB->prev = nodeA;
    nodeB->head = nodeA->head;
    nodeA->next = nodeB;
    // nodeB's next is nodeA's former successor; in a ring of one that is nodeA itself, which then
    // gets nodeB on both sides.
    nodeB->next->prev = nodeB;
    return nodeB;
}

size_t VertexList::poolLength() {
    return vertexListPool().numFree();
}

size_t VertexList::numMade() {
    return vertexListPool().numMade();
}

} // namespace scene::display::graphics
