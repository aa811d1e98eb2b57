/*
 * Builds a graph of points from a transform's descendants and finds shortest routes through it
 * with A*. A scan copies node positions and links close pairs. A search between two points snaps
 * each to its nearest node, runs the index-based search, then trims and joins the result into a
 * polyline. The finder component owns one graph and registers itself in a shared slot, from which
 * walkers fetch it. Node indices hold only until the next scan or clear, and the version number
 * shows when that has happened.
 */
#include "platform/pathfinding.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "platform/log.h"
#include "platform/prefab_fields.h"

namespace engine {

// ---- PointGraph ----

namespace {
// Walks depth first, so a parent's node comes before those of its descendants. A child that is
// switched off or about to be destroyed is skipped with its whole subtree, even if objects below
// it are active themselves.
void CollectNodes(const Transform* parent, bool recursive, std::vector<GraphNode>& out) {
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->IsPendingDestroy()) continue;
        GraphNode node;
        node.position = child->position();
        node.transform = child;
        node.name = go->name;
        out.push_back(std::move(node));
        if (recursive) CollectNodes(child, recursive, out);
    }
}
}  // namespace

void PointGraph::Scan(const Transform* root, float maxDistance, bool recursive) {
    nodes_.clear();
    // The version rises even when there is no root, because the old nodes are gone and routes made
    // from them are out of date.
    ++version_;
    reach_ = std::max(0.0f, maxDistance);
    if (!root) return;
    CollectNodes(root, recursive, nodes_);
    // Distances are compared squared to avoid a square root per pair: a maxDistance of 4 gives a
    // limit of 16, and a pair exactly 4 apart is still linked.
    float limit = maxDistance > 0 ? maxDistance * maxDistance : std::numeric_limits<float>::max();
    for (size_t a = 0; a < nodes_.size(); ++a)
        for (size_t b = a + 1; b < nodes_.size(); ++b)
            if ((nodes_[a].position - nodes_[b].position).SqrLength() <= limit) {
                // The inner loop starts at a + 1, so a pair is met once and must be entered on
                // both sides to be walkable both ways.
                nodes_[a].links.push_back(int(b));
                nodes_[b].links.push_back(int(a));
            }
}

void PointGraph::Clear() {
    nodes_.clear();
    ++version_;
}

int PointGraph::NearestNode(Vector2 point) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        float d = (nodes_[i].position - point).SqrLength();
        // The strict comparison keeps the lowest index on a tie. A point with an infinite or NaN
        // coordinate never passes it and gives -1, as an empty graph does.
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

int PointGraph::NodeOf(const Transform* transform) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (transform && nodes_[i].transform.Get() == transform) return int(i);
    return -1;
}

// A* search with the straight distance to the goal as its estimate. Links cost their straight
// length, so the estimate never exceeds the real cost and the route is shortest once the goal is
// popped. An index out of range, such as -1 from NearestNode, gives an empty route.
std::vector<int> PointGraph::FindPath(int from, int to) const {
    int n = int(nodes_.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    if (from == to) return {from};
    const float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(size_t(n), kInf);
    std::vector<int> cameFrom(size_t(n), -1);
    std::vector<bool> closed(size_t(n), false);
    using Open = std::pair<float, int>;  // estimated total, node
    // std::greater turns the queue into a min-heap, so the lowest estimated total comes out first.
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    Vector2 goal = nodes_[size_t(to)].position;
    cost[size_t(from)] = 0;
    open.push({Vector2::Distance(nodes_[size_t(from)].position, goal), from});
    while (!open.empty()) {
        int current = open.top().second;
        open.pop();
        // Queue entries can't be lowered in place, so a cheaper route to a node pushes a second
        // entry. The cheapest one is popped first and closes the node; the rest are dropped here.
        if (closed[size_t(current)]) continue;
        if (current == to) break;
        closed[size_t(current)] = true;
        const GraphNode& node = nodes_[size_t(current)];
        for (int next : node.links) {
            if (closed[size_t(next)]) continue;
            float g = cost[size_t(current)] +
                      Vector2::Distance(node.position, nodes_[size_t(next)].position);
            if (g < cost[size_t(next)]) {
                cost[size_t(next)] = g;
                cameFrom[size_t(next)] = current;
                open.push({g + Vector2::Distance(nodes_[size_t(next)].position, goal), next});
            }
        }
    }
    // The case from == to returned earlier, so a goal without a predecessor was never reached.
    if (cameFrom[size_t(to)] < 0) return {};
    std::vector<int> route;
    // The start never gets a predecessor, so its -1 ends the walk back.
    for (int at = to; at >= 0; at = cameFrom[size_t(at)]) route.push_back(at);
    std::reverse(route.begin(), route.end());
    return route;
}

GraphPath PointGraph::FindPath(Vector2 start, Vector2 end) const {
    GraphPath path;
    std::vector<int> route = FindPath(NearestNode(start), NearestNode(end));
    if (route.empty()) return path;
    path.found = true;
    auto at = [&](int node) { return nodes_[size_t(node)].position; };
    // A point already past `node` on the way to `neighbour` need not go back to it.
    auto skippable = [&](Vector2 p, int node, int neighbour) {
        float d = Vector2::Distance(p, at(neighbour));
        return d <= Vector2::Distance(at(node), at(neighbour)) + 1e-5f &&
               (reach_ <= 0 || d <= reach_);
    };
    // With nodes at x = 0 and x = 4, a start at x = 1 is 3 from the second node, within the 4
    // between them, so the first node is dropped. The last > first test keeps at least one node of
    // a longer route when both ends could be trimmed.
    size_t first = 0, last = route.size() - 1;
    if (route.size() > 1 && skippable(start, route[0], route[1])) first = 1;
    if (last > first && skippable(end, route[last], route[last - 1])) --last;
    if (route.size() > 1)
        path.nodes.assign(route.begin() + long(first), route.begin() + long(last) + 1);
    auto add = [&](Vector2 p) {
        // Points within 0.0001 units of the previous one are merged, so the route has no near-zero
        // steps.
        if (!path.points.empty() && (path.points.back() - p).SqrLength() < 1e-8f) return;
        if (!path.points.empty()) path.length += Vector2::Distance(path.points.back(), p);
        path.points.push_back(p);
    };
    add(start);
    for (int node : path.nodes) add(at(node));
    add(end);
    // Start and end coincide, so the end is repeated to keep the promise of at least two points;
    // the length stays 0.
    if (path.points.size() == 1) path.points.push_back(end);  // already there
    return path;
}

// ---- AstarPath ----

namespace {
Ref<AstarPath>& ActivePathFinder() {
    static Ref<AstarPath> active;
    return active;
}
}  // namespace

AstarPath* AstarPath::active() {
    AstarPath* p = ActivePathFinder().Get();
    // A disabled finder stays in the slot but is not handed out, and an earlier enabled one does
    // not take its place.
    return p && p->isActiveAndEnabled() ? p : nullptr;
}

void AstarPath::Scan() {
    if (!root) Debug::LogWarning("AstarPath on '" + gameObject()->name + "': no root to scan");
    // Without a root this still runs and leaves an empty graph, which walkers treat as open floor.
    graph_.Scan(root.Get(), maxDistance, recursive);
}

void AstarPath::OnEnable() {
    ActivePathFinder() = this;
}

void AstarPath::Start() {
    if (scanOnStartup) Scan();
}

void AstarPath::OnDestroy() {
    // A finder enabled later may hold the slot by now, and must keep it.
    if (ActivePathFinder() == this) ActivePathFinder().Reset();
}

WH_REGISTER_COMPONENT(AstarPath, f) {
    f.Field("root", &AstarPath::root)
        .Field("maxDistance", &AstarPath::maxDistance)
        .Field("recursive", &AstarPath::recursive)
        .Field("scanOnStartup", &AstarPath::scanOnStartup);
}

}  // namespace engine
