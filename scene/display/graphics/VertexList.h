#pragma once

#include <array>
#include <cstddef>

namespace scene::display::graphics {

// One node of a circular, doubly linked ring of outline points, each with its
// complete mesh vertex. A ring is named by its head node: every node's `head`
// points at it, and walks stop when they come back to the node whose head is
// itself. Nodes come from a process-wide pool that owns them.
class VertexList {
  public:
    // x, y, z, red, green, blue, alpha, u, v.
    std::array<double, 9> vertex{};
    VertexList* next = nullptr;
    VertexList* prev = nullptr;
    // The position in the outline, or in the mesh after Fill::flatten; -1 in the pool.
    int index = 0;
    VertexList* head = nullptr;

    double x() const { return vertex[0]; }
    double y() const { return vertex[1]; }

    // A node from the pool, or a new one.
    static VertexList* getNode();
    // Unlinks the node and puts it back; a node already in the pool is left alone.
    static void releaseNode(VertexList* node);
    // Releases every node of the ring from `node` on; nothing for a released node.
    static void dispose(VertexList* node);
    // A ring of pooled nodes with the same vertices and indices, headed by the copy of the head.
    static VertexList* clone(VertexList* vertexList);
    // Turns the ring's direction in place.
    static void reverse(VertexList* vertexList);
    // Links nodeB into nodeA's ring after nodeA; returns nodeB.
    static VertexList* insertAfter(VertexList* nodeA, VertexList* nodeB);

    // Free nodes in the pool, and all ever made (for tests and statistics).
    static size_t poolLength();
    static size_t numMade();

  private:
    bool mPooled = false;
};

} // namespace scene::display::graphics
