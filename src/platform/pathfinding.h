// Path finding over a point graph: the nodes are the children of a transform (a room's walking
// points), two nodes are linked when they lie closer than a maximum distance, and routes are the
// shortest ones through the links (A*). Nothing blocks a link but distance: the points are
// placed on open floor. The graph keeps the node positions of its last scan, so moved points
// count once the graph is scanned again.
#pragma once

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

struct GraphNode {
    Vector2 position;  // world position at the last scan
    Ref<Transform> transform;
    std::string name;
    std::vector<int> links;  // indices of linked nodes
};

// A route between two points: from the start to the node nearest it, along the graph to the
// node nearest the end, then to the end itself. A start already on its way from that first node
// to the next one (no farther from the next node than the first node is, and within linking
// distance of it) skips the first node, and the same holds at the end, so a walker does not step
// back to a node it has just left; start and end nearest one node go straight.
struct GraphPath {
    bool found = false;
    std::vector<Vector2> points;  // the start first, the end last, at least these two
    std::vector<int> nodes;       // the graph nodes walked through, in order
    float length = 0;
};

class PointGraph {
public:
    // One node per active descendant of `root` (children only unless `recursive`), the root
    // itself excluded, at its world position now; every two nodes no farther apart than
    // `maxDistance` are linked, all of them when it is 0 or less.
    void Scan(const Transform* root, float maxDistance, bool recursive = true);
    void Clear();

    const std::vector<GraphNode>& nodes() const { return nodes_; }
    bool empty() const { return nodes_.empty(); }
    // Bumped by every scan, so walkers know their routes may be out of date.
    int version() const { return version_; }

    // The node closest to a point; -1 when the graph is empty.
    int NearestNode(Vector2 point) const;
    // The node of that transform, or -1.
    int NodeOf(const Transform* transform) const;
    // Nodes of the shortest route between two nodes, both included; empty when none links them.
    std::vector<int> FindPath(int from, int to) const;
    // The route between two points; not found when the graph is empty or the nodes nearest the
    // two points are not linked by any route.
    GraphPath FindPath(Vector2 start, Vector2 end) const;

private:
    std::vector<GraphNode> nodes_;
    float reach_ = 0;  // longest link; 0 for no limit
    int version_ = 0;
};

// The scene's path finder: owns the point graph the walkers use. The last one enabled is the
// active one.
//   {"type": "AstarPath", "root": {"ref": "LivingNodes"}, "maxDistance": 4}
class AstarPath : public Component {
public:
    // The graph's nodes are this transform's children.
    Ref<Transform> root;
    float maxDistance = 0;
    bool recursive = true;
    bool scanOnStartup = true;

    // The path finder walkers use; nullptr when none is active and enabled.
    static AstarPath* active();

    PointGraph& graph() { return graph_; }
    const PointGraph& graph() const { return graph_; }
    // Rebuilds the graph from `root`'s children as they are now.
    void Scan();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    PointGraph graph_;
};

}  // namespace engine
