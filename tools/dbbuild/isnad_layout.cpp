#include "isnad_layout.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "layer_ordering.h"

namespace {

// Rounds of neighbour averaging when placing nodes; small trees settle in a few.
constexpr int kPlacementRounds = 12;

// Edges that close a cycle (two narrators each above the other in different
// chains) found by a depth-first walk; they are left out when levelling.
std::vector<bool> findBackEdges(int nodeCount, const std::vector<LayoutEdge>& edges) {
  std::vector<std::vector<int>> outgoing(static_cast<size_t>(nodeCount));
  for (size_t e = 0; e < edges.size(); ++e) outgoing[size_t(edges[e].from)].push_back(int(e));
  enum class Mark { New, Open, Done };
  std::vector<Mark> mark(size_t(nodeCount), Mark::New);
  std::vector<bool> back(edges.size(), false);
  for (int root = 0; root < nodeCount; ++root) {
    if (mark[size_t(root)] != Mark::New) continue;
    std::vector<std::pair<int, size_t>> stack{{root, 0}};
    mark[size_t(root)] = Mark::Open;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next == outgoing[size_t(node)].size()) {
        mark[size_t(node)] = Mark::Done;
        stack.pop_back();
        continue;
      }
      const int e = outgoing[size_t(node)][next++];
      const int target = edges[size_t(e)].to;
      if (mark[size_t(target)] == Mark::Open) back[size_t(e)] = true;
      else if (mark[size_t(target)] == Mark::New) {
        mark[size_t(target)] = Mark::Open;
        stack.emplace_back(target, 0);
      }
    }
  }
  return back;
}

// Longest distance from the top over the acyclic edges; then every node
// without students moves to the bottom level, so the compilers share a row.
std::vector<int> assignLevels(int nodeCount, const std::vector<LayoutEdge>& edges, const std::vector<bool>& back) {
  std::vector<std::vector<int>> students(static_cast<size_t>(nodeCount));
  std::vector<int> pending(size_t(nodeCount), 0);
  std::vector<bool> hasStudents(size_t(nodeCount), false);
  for (size_t e = 0; e < edges.size(); ++e) {
    hasStudents[size_t(edges[e].from)] = true;
    if (back[e]) continue;
    students[size_t(edges[e].from)].push_back(edges[e].to);
    ++pending[size_t(edges[e].to)];
  }
  std::vector<int> level(size_t(nodeCount), 0);
  std::deque<int> ready;
  for (int v = 0; v < nodeCount; ++v)
    if (pending[size_t(v)] == 0) ready.push_back(v);
  while (!ready.empty()) {
    const int v = ready.front();
    ready.pop_front();
    for (int w : students[size_t(v)]) {
      level[size_t(w)] = std::max(level[size_t(w)], level[size_t(v)] + 1);
      if (--pending[size_t(w)] == 0) ready.push_back(w);
    }
  }
  const int bottom = nodeCount ? *std::max_element(level.begin(), level.end()) : 0;
  for (int v = 0; v < nodeCount; ++v)
    if (!hasStudents[size_t(v)]) level[size_t(v)] = bottom;
  return level;
}

// The graph split into adjacent-layer segments: an edge spanning several
// levels passes through one placeholder vertex per level it skips, so that
// the ordering keeps it clear of the nodes it passes.
struct LayeredGraph {
  std::vector<std::vector<int>> down;  // per vertex, its neighbours one layer below
  std::vector<int> layerOf;
};

LayeredGraph splitLongEdges(int nodeCount, const std::vector<LayoutEdge>& edges, const std::vector<int>& level) {
  LayeredGraph graph;
  graph.down.resize(static_cast<size_t>(nodeCount));
  graph.layerOf = level;
  for (const LayoutEdge& edge : edges) {
    int upper = edge.from, lower = edge.to;
    if (level[size_t(upper)] > level[size_t(lower)]) std::swap(upper, lower);
    int current = upper;
    for (int l = level[size_t(upper)] + 1; l < level[size_t(lower)]; ++l) {
      const int placeholder = int(graph.down.size());
      graph.down.emplace_back();
      graph.layerOf.push_back(l);
      graph.down[size_t(current)].push_back(placeholder);
      current = placeholder;
    }
    graph.down[size_t(current)].push_back(lower);
  }
  return graph;
}

// A first order that follows the chains: a depth-first walk from the top
// nodes in order of first appearance.
std::vector<std::vector<int>> initialLayers(const LayeredGraph& graph, int depthCount) {
  const size_t vertexCount = graph.down.size();
  std::vector<bool> hasTeacher(vertexCount, false);
  for (const auto& adjacent : graph.down)
    for (int w : adjacent) hasTeacher[size_t(w)] = true;
  std::vector<std::vector<int>> layers(static_cast<size_t>(depthCount));
  std::vector<bool> seen(vertexCount, false);
  auto visit = [&](int root) {
    std::vector<int> stack{root};
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      if (seen[size_t(v)]) continue;
      seen[size_t(v)] = true;
      layers[size_t(graph.layerOf[size_t(v)])].push_back(v);
      const auto& adjacent = graph.down[size_t(v)];
      for (auto it = adjacent.rbegin(); it != adjacent.rend(); ++it) stack.push_back(*it);
    }
  };
  for (size_t v = 0; v < vertexCount; ++v)
    if (!hasTeacher[v]) visit(int(v));
  for (size_t v = 0; v < vertexCount; ++v) visit(int(v));
  return layers;
}

// The least distance from each vertex of a layer to the next, as offsets
// from the first: a column pitch between two cards; the same beside a
// placeholder, so that a long edge passes clear of the cards of the levels it
// crosses, unless the layer lacks the room, when placeholders are squeezed.
// Cards alone always fit: no layer holds more than the widest.
std::vector<double> layerOffsets(const std::vector<int>& layer, int nodeCount, double pitch) {
  auto isCard = [&](size_t i) { return layer[i] < nodeCount; };
  int cardGaps = 0, placeholderGaps = 0;
  for (size_t i = 1; i < layer.size(); ++i) (isCard(i - 1) && isCard(i) ? cardGaps : placeholderGaps)++;
  const double room = std::max(0.0, 1.0 - cardGaps * pitch);
  const double placeholderGap = placeholderGaps ? std::min(pitch, room / placeholderGaps) : 0.0;
  std::vector<double> offsets(layer.size(), 0.0);
  for (size_t i = 1; i < layer.size(); ++i)
    offsets[i] = offsets[i - 1] + (isCard(i - 1) && isCard(i) ? pitch : placeholderGap);
  return offsets;
}

// The positions closest to the wanted ones that keep the layer's order, the
// least distances given by the offsets and every position within 0..1:
// least squares under order constraints, solved by pooling adjacent
// violators on the positions less their offsets.
std::vector<double> spreadInOrder(const std::vector<double>& wanted, const std::vector<double>& offsets) {
  const size_t count = wanted.size();
  if (count == 0) return {};
  struct Block {
    double sum;
    size_t size;
    double mean() const { return sum / double(size); }
  };
  std::vector<Block> blocks;
  for (size_t i = 0; i < count; ++i) {
    blocks.push_back({wanted[i] - offsets[i], 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
      blocks[blocks.size() - 2].sum += blocks.back().sum;
      blocks[blocks.size() - 2].size += blocks.back().size;
      blocks.pop_back();
    }
  }
  const double highest = std::max(0.0, 1.0 - offsets.back());
  std::vector<double> placed;
  placed.reserve(count);
  for (const Block& block : blocks)
    for (size_t k = 0; k < block.size; ++k) placed.push_back(std::clamp(block.mean(), 0.0, highest) + offsets[placed.size()]);
  return placed;
}

// x per vertex: each layer starts centred, then every vertex is drawn
// towards the mean of its neighbours above and below, layer by layer, down
// and up, keeping its layer's order and distances.
std::vector<double> placeHorizontally(const std::vector<std::vector<int>>& layers, const LayeredGraph& graph,
                                      int nodeCount) {
  int widest = 1;
  for (const auto& layer : layers)
    widest = std::max(widest, int(std::count_if(layer.begin(), layer.end(), [&](int v) { return v < nodeCount; })));
  const double pitch = TreeCanvas::kColumnPitch / TreeCanvas::usableWidth(widest);

  std::vector<std::vector<int>> neighbours(graph.down.size());
  for (size_t v = 0; v < graph.down.size(); ++v)
    for (int w : graph.down[v]) {
      neighbours[v].push_back(w);
      neighbours[size_t(w)].push_back(int(v));
    }
  std::vector<std::vector<double>> offsets;
  for (const auto& layer : layers) offsets.push_back(layerOffsets(layer, nodeCount, pitch));

  std::vector<double> x(graph.down.size(), 0.5);
  for (size_t l = 0; l < layers.size(); ++l)
    for (size_t i = 0; i < layers[l].size(); ++i) x[size_t(layers[l][i])] = 0.5 + offsets[l][i] - offsets[l].back() / 2;

  auto settle = [&](size_t l) {
    std::vector<double> wanted;
    for (int v : layers[l]) {
      const auto& adjacent = neighbours[size_t(v)];
      double sum = 0;
      for (int w : adjacent) sum += x[size_t(w)];
      wanted.push_back(adjacent.empty() ? x[size_t(v)] : sum / double(adjacent.size()));
    }
    const std::vector<double> placed = spreadInOrder(wanted, offsets[l]);
    for (size_t i = 0; i < layers[l].size(); ++i) x[size_t(layers[l][i])] = placed[i];
  };
  for (int round = 0; round < kPlacementRounds; ++round) {
    for (size_t l = 0; l < layers.size(); ++l) settle(l);
    for (size_t l = layers.size(); l-- > 0;) settle(l);
  }
  return x;
}

double rounded(double value) { return std::round(value * 10000.0) / 10000.0; }

}  // namespace

double TreeCanvas::width(int widestLevel) {
  const int columns = std::max(2, widestLevel);
  return std::max(kMinWidth, columns * kColumnPitch + kWidthMargin);
}

IsnadLayout layoutIsnadGraph(int nodeCount, const std::vector<LayoutEdge>& edges) {
  IsnadLayout layout;
  if (nodeCount <= 0) return layout;
  const std::vector<int> level = assignLevels(nodeCount, edges, findBackEdges(nodeCount, edges));
  layout.maxDepth = *std::max_element(level.begin(), level.end());

  const LayeredGraph graph = splitLongEdges(nodeCount, edges, level);
  std::vector<std::vector<int>> layers = initialLayers(graph, layout.maxDepth + 1);
  minimiseCrossings(layers, graph.down);

  const std::vector<double> x = placeHorizontally(layers, graph, nodeCount);

  layout.nodes.resize(static_cast<size_t>(nodeCount));
  for (int v = 0; v < nodeCount; ++v) {
    NodePlacement& node = layout.nodes[size_t(v)];
    node.level = level[size_t(v)];
    // Mirrored so that the first route, ordered leftmost, reads first from the right.
    node.x = rounded(1.0 - x[size_t(v)]);
    node.y = layout.maxDepth ? rounded(double(node.level) / layout.maxDepth) : 0.0;
  }
  return layout;
}
