/*
 * Turns an outline of points into a triangle mesh and answers hit tests from the same outline.
 * Points join a circular list and mark the mesh invalid; the base class later asks for a build,
 * which works on a copy, so the outline stays ready for more points and for hit tests. The build
 * splits, numbers and then cuts the rings, in that order, because the triangles refer to the
 * numbers that flattening writes into the nodes.
 */
#include "scene/display/graphics/Fill.h"

#include "platform/lang/ClassInfo.h"
#include "scene/display/graphics/util/TriangleUtil.h"

#include <cmath>

namespace scene::display::graphics {

using platform::geom::Point;
using util::TriangleUtil;

namespace {

// Calls f(p, q) for every edge p -> q of the ring, from its head around; nothing for no ring.
template <typename F> void forEachEdge(VertexList* ring, F f) {
    if (!ring) return;
    VertexList* start = ring->head ? ring->head : ring;
    VertexList* p = start;
    do {
        f(*p, *p->next);
        p = p->next;
    } while (p != start);
}

} // namespace

Fill::Fill() {
    clear();
    // The build writes positions as texture coordinates, so this scale maps a point at (128, 64)
    // to (0.5, 0.25).
    const platform::geom::Matrix uv(1.0 / 256, 0, 0, 1.0 / 256, 0, 0);
    setUVMatrix(&uv);
}

Fill::~Fill() {
    VertexList::dispose(fillVertices);
}

platform::lang::ClassInfo& Fill::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.display.graphics::Fill", &Graphic::staticClassInfo());
    return info;
}

void Fill::clear() {
    indices.clear();
    vertices.clear();
    minBounds = Point();
    maxBounds = Point();
    _numVertices = 0;
    VertexList::dispose(fillVertices);
    fillVertices = nullptr;
    setGeometryInvalid();
    // One addVertex turns this off for the whole outline, and only clearing brings it back.
    _isConvex = true;
}

void Fill::dispose() {
    clear();
    Graphic::dispose();
}

void Fill::addVertex(double x, double y, uint32_t color, double alpha) {
    _isConvex = false;
    addVertexInternal(x, y, color, alpha);
}

void Fill::addVertexInConvexShape(double x, double y, uint32_t color, double alpha) {
    addVertexInternal(x, y, color, alpha);
}

void Fill::addVertexInternal(double x, double y, uint32_t color, double alpha) {
    VertexList* node = VertexList::getNode();
    // The first node is made its own predecessor, so the linking below also works for a ring of
    // one.
    if (_numVertices == 0) {
        fillVertices = node;
        node->prev = node;
    }
    // Every node points at the head, so that the whole ring can be walked and
    // handed back to the pool.
    node->head = fillVertices;
    node->next = fillVertices;
    node->prev = fillVertices->prev;
    node->prev->next = node;
    node->next->prev = node;
    node->index = _numVertices;
    // 0xFF8000 gives red 1, green 128/255 and blue 0. Red is not masked, so the colour must fit in
    // 24 bits. The position is repeated as u and v.
    node->vertex = {
        x, y, 0.0, (color >> 16) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, alpha, x, y};
    extendBounds(x, y);
    ++_numVertices;
    setGeometryInvalid();
}

void Fill::addDegenerates(double destX, double destY, uint32_t color, double alpha) {
    if (_numVertices < 1) return;
    const std::array<double, 9> last = fillVertices->prev->vertex;
    // Each channel truncated, as the colour was once divided.
    const uint32_t lastColor = (static_cast<uint32_t>(static_cast<int64_t>(last[3] * 255)) << 16) |
                               (static_cast<uint32_t>(static_cast<int64_t>(last[4] * 255)) << 8) |
                               static_cast<uint32_t>(static_cast<int64_t>(last[5] * 255));
    addVertex(last[0], last[1], lastColor, last[6]);
    addVertex(destX, destY, color, alpha);
}

void Fill::buildGeometry() {
    if (_numVertices <= 2) return;
    // flatten numbers the nodes from 0, so the indices only fit a mesh that starts empty.
    vertices.clear();
    indices.clear();
    triangulate(fillVertices, _numVertices, vertices, indices, _isConvex);
}

// Walks one clockwise ring at a time and cuts off each corner whose triangle holds no other node.
// If every corner of a ring numbered 0 to 3 passes, the indices are 3, 0, 1 and then 2, 3, 1.
void Fill::triangulate(VertexList* vertexList, int n, std::vector<double>& outputVertices,
                       std::vector<uint32_t>& outputIndices, bool isConvex) {
    if (!vertexList) return;
    // Splitting relinks nodes and clipping releases them, so both work on a clone and the caller's
    // ring survives.
    VertexList* copy = VertexList::clone(vertexList);
    std::vector<VertexList*> rings = isConvex ? std::vector<VertexList*>{copy} : convertToSimple(copy);
    // Must come before the clipping: emit reads the indices set here, and a node cut from its ring
    // later keeps its vertex in the mesh.
    flatten(rings, outputVertices);
    auto emit = [&](const VertexList* a, const VertexList* b, const VertexList* c) {
        outputIndices.push_back(static_cast<uint32_t>(a->index));
        outputIndices.push_back(static_cast<uint32_t>(b->index));
        outputIndices.push_back(static_cast<uint32_t>(c->index));
    };
    while (!rings.empty()) {
        VertexList* ring = rings.back();
        rings.pop_back();
        // A ring of one or two nodes has no triangle.
        if (ring->next == ring || ring->next->next == ring) {
            VertexList::dispose(ring);
            continue;
        }
        // isReflex judges corners by a clockwise walk, so other rings are turned round first.
        if (!isClockWise(ring)) VertexList::reverse(ring);
        int count = 0;
        VertexList* node = ring;
        while (count <= 3 * n) {
            VertexList* prev = node->prev;
            VertexList* next = node->next;
            if (next->next == prev) {
                emit(prev, node, next);
                VertexList::releaseNode(prev);
                VertexList::releaseNode(node);
                VertexList::releaseNode(next);
                break;
            }
            ++count;
            if (!isReflex(prev->x(), prev->y(), node->x(), node->y(), next->x(), next->y())) {
                node = node->next;
                continue;
            }
            bool ear = true;
            // Starts behind next and stops at prev, so the triangle's own corners are not tested
            // against it.
            for (VertexList* other = next->next; other != prev; other = other->next) {
                if (TriangleUtil::isPointInTriangle(prev->x(), prev->y(), node->x(), node->y(), next->x(),
                                                    next->y(), other->x(), other->y())) {
                    ear = false;
                    break;
                }
            }
            if (!ear) {
                node = node->next;
                continue;
            }
            emit(prev, node, next);
            if (node == ring) {
                // The head stays the ring's name: it takes over its successor.
                node->vertex = next->vertex;
                node->index = next->index;
                node->next = next->next;
                node->next->prev = node;
                VertexList::releaseNode(next);
            } else {
                prev->next = next;
                next->prev = prev;
                VertexList::releaseNode(node);
            }
            // Steps back, because prev has a new neighbour and may have become an ear.
            node = prev;
        }
        VertexList::dispose(ring);
    }
}

// Takes over the ring it is given and relinks its nodes. For (0, 0), (10, 10), (10, 0), (0, 10),
// the first edge meets the third at (5, 5), and the results are a ring of nodes 0, a, 3 and a ring
// of nodes 2, b, 1.
std::vector<VertexList*> Fill::convertToSimple(VertexList* vertexList) {
    std::vector<VertexList*> open{vertexList};
    std::vector<VertexList*> output;
    while (!open.empty()) {
        VertexList* head = open.back();
        open.pop_back();
        if (head->next == head || head->next->next == head || head->next->next->next == head) {
            output.push_back(head);
            continue;
        }
        bool split = false;
        VertexList* l = head;
        do {
            // Starts two nodes on and ends before l->prev, since neighbouring edges share a node
            // and intersection would count that end as a crossing.
            VertexList* n = l->next->next;
            do {
                if (auto crossing = intersection(*l, *l->next, *n, *n->next)) {
                    // The crossing needs two nodes, one for each ring: a joins l to n->next, and b
                    // joins n to formerNext.
                    VertexList* a = VertexList::getNode();
                    a->vertex = *crossing;
                    a->prev = l;
                    a->next = n->next;
                    n->next->prev = a;
                    a->head = head;
                    VertexList* formerNext = l->next;
                    l->next = a;
                    VertexList* b = VertexList::getNode();
                    b->vertex = *crossing;
                    b->prev = n;
                    b->next = formerNext;
                    formerNext->prev = b;
                    b->head = n;
                    n->next = b;
                    // flatten stops at a node that is its own head, so the nodes of the ring cut
                    // off must all name their new head.
                    VertexList* node = n;
                    do {
                        node->head = n;
                        node = node->next;
                    } while (node != n);
                    open.push_back(head);
                    open.push_back(n);
                    split = true;
                    break;
                }
                n = n->next;
            } while (n != l->prev);
            if (split) break;
            l = l->next;
        } while (l != head);
        if (!split) output.push_back(head);
    }
    return output;
}

void Fill::flatten(std::span<VertexList* const> vertexLists, std::vector<double>& output) {
    int index = 0;
    for (VertexList* ring : vertexLists) {
        VertexList* node = ring;
        do {
            node->index = index++;
            output.insert(output.end(), node->vertex.begin(), node->vertex.end());
            node = node->next;
        } while (node->head != node);
    }
}

// Counts the edges to the right of the point, +1 for those going up the screen and -1 for those
// going down. In a clockwise square from (0, 0) to (10, 10), the point (5, 5) has only the edge at
// x = 10 on its right, which gives -1.
int Fill::windingNumberAroundPoint(VertexList* vertexList, double x, double y) {
    int winding = 0;
    forEachEdge(vertexList, [&](const VertexList& p, const VertexList& q) {
        const double cross = (q.x() - p.x()) * (y - p.y()) - (q.y() - p.y()) * (x - p.x());
        if (q.y() < y && y < p.y()) {
            if (cross < 0) ++winding;
        } else if (p.y() < y && y < q.y()) {
            if (cross >= 0) --winding;
        }
    });
    return winding;
}

bool Fill::isClockWise(VertexList* vertexList) {
    // Adds up twice the area in strips between the edges and the x axis. With y pointing down, the
    // square (0, 0), (10, 0), (10, 10), (0, 10) gives -200, so it is clockwise.
    double sum = 0;
    forEachEdge(vertexList,
                [&](const VertexList& p, const VertexList& q) { sum += (q.x() - p.x()) * (q.y() + p.y()); });
    return sum <= 0;
}

int Fill::windingNumber(VertexList* vertexList) {
    int turns = 0;
    forEachEdge(vertexList, [&](const VertexList& p, const VertexList& q) {
        // The corner judged is the one at q. A clockwise square gives 4, so the result counts
        // corners, not full turns.
        const VertexList& r = *q.next;
        turns += (q.x() - p.x()) * (r.y() - p.y()) - (r.x() - p.x()) * (q.y() - p.y()) < 0 ? -1 : 1;
    });
    return turns;
}

bool Fill::isReflex(double v0x, double v0y, double v1x, double v1y, double v2x, double v2y) {
    if (TriangleUtil::isLeft(v0x, v0y, v1x, v1y, v2x, v2y)) return false;
    if (TriangleUtil::isLeft(v1x, v1y, v2x, v2y, v0x, v0y)) return false;
    return true;
}

std::optional<std::array<double, 9>> Fill::intersection(const VertexList& a0, const VertexList& a1,
                                                        const VertexList& b0, const VertexList& b1) {
    const double dxa = a1.x() - a0.x(), dya = a1.y() - a0.y();
    const double dxb = b1.x() - b0.x(), dyb = b1.y() - b0.y();
    const double den = dxa * dyb - dya * dxb;
    // Keeps the divisions below away from a den of zero.
    if (std::abs(den) < EPSILON) return std::nullopt;
    // ua and ub are the positions along the two edges, from 0 to 1. For (0, 0) -> (10, 10) and
    // (10, 0) -> (0, 10), den is 200 and both are 0.5.
    const double ua = (dxb * (a0.y() - b0.y()) - dyb * (a0.x() - b0.x())) / den;
    if (ua < 0 || ua > 1) return std::nullopt;
    const double ub = (dxa * (a0.y() - b0.y()) - dya * (a0.x() - b0.x())) / den;
    if (ub < 0 || ub > 1) return std::nullopt;
    std::array<double, 9> result;
    for (size_t k = 0; k < 9; ++k)
        result[k] = a0.vertex[k] + ua * (a1.vertex[k] - a0.vertex[k]);
    result[2] = 0.0;
    return result;
}

bool Fill::shapeHitTest(double stageX, double stageY) {
    // The test reads the outline, not the mesh, so no build has to run first.
    if (mDisposed || _numVertices < 3) return false;
    const Point local = globalToLocal(Point(stageX, stageY));
    return windingNumberAroundPoint(fillVertices, local.x, local.y) != 0;
}

bool Fill::shapeHitTestLocalInternal(double localX, double localY) {
    return fillVertices && windingNumberAroundPoint(fillVertices, localX, localY) != 0;
}

} // namespace scene::display::graphics
