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
  std::vector<std::vector<int>> outgoing(size_t(nodeCount));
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
  std::vector<std::vector<int>> students(size_t(nodeCount));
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
  graph.down.resize(size_t(nodeCount));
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
  for (const auto& near : graph.down)
    for (int w : near) hasTeacher[size_t(w)] = true;
  std::vector<std::vector<int>> layers(size_t(depthCount));
  std::vector<bool> seen(vertexCount, false);
  auto visit = [&](int root) {
    std::vector<int> stack{root};
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      if (seen[size_t(v)]) continue;
      seen[size_t(v)] = true;
      layers[size_t(graph.layerOf[size_t(v)])].push_back(v);
      const auto& near = graph.down[size_t(v)];
      for (auto it = near.rbegin(); it != near.rend(); ++it) stack.push_back(*it);
    }
  };
  for (size_t v = 0; v < vertexCount; ++v)
    if (!hasTeacher[v]) visit(int(v));
  for (size_t v = 0; v < vertexCount; ++v) visit(int(v));
  return layers;
}

// The positions closest to the wanted ones that keep the given order, a gap
// of at least `gap` between neighbours and every position within 0..1:
// least squares under order constraints, solved by pooling adjacent
// violators on the positions shifted by i × gap.
std::vector<double> spreadInOrder(const std::vector<double>& wanted, double gap) {
  const size_t count = wanted.size();
  if (count == 0) return {};
  struct Block {
    double sum;
    size_t size;
    double mean() const { return sum / double(size); }
  };
  std::vector<Block> blocks;
  for (size_t i = 0; i < count; ++i) {
    blocks.push_back({wanted[i] - double(i) * gap, 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
      blocks[blocks.size() - 2].sum += blocks.back().sum;
      blocks[blocks.size() - 2].size += blocks.back().size;
      blocks.pop_back();
    }
  }
  const double highest = std::max(0.0, 1.0 - double(count - 1) * gap);
  std::vector<double> placed;
  placed.reserve(count);
  for (const Block& block : blocks)
    for (size_t k = 0; k < block.size; ++k) {
      const double i = double(placed.size());
      placed.push_back(std::clamp(block.mean(), 0.0, highest) + i * gap);
    }
  return placed;
}

// x per real node: each level starts centred, then every node is drawn
// towards the mean of its teachers and students, level by level, down and
// up, while keeping its level's order and a column pitch between cards.
std::vector<double> placeHorizontally(const std::vector<std::vector<int>>& rows, int nodeCount,
                                      const std::vector<LayoutEdge>& edges) {
  int widest = 1;
  for (const auto& row : rows) widest = std::max(widest, int(row.size()));
  const double gap = TreeCanvas::kColumnPitch / TreeCanvas::usableWidth(widest);

  std::vector<std::vector<int>> neighbours(size_t(nodeCount));
  for (const LayoutEdge& edge : edges) {
    neighbours[size_t(edge.from)].push_back(edge.to);
    neighbours[size_t(edge.to)].push_back(edge.from);
  }
  std::vector<double> x(size_t(nodeCount), 0.5);
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i) x[size_t(row[i])] = 0.5 + (double(i) - double(row.size() - 1) / 2) * gap;

  auto settle = [&](const std::vector<int>& row) {
    std::vector<double> wanted;
    for (int v : row) {
      const auto& near = neighbours[size_t(v)];
      double sum = 0;
      for (int w : near) sum += x[size_t(w)];
      wanted.push_back(near.empty() ? x[size_t(v)] : sum / double(near.size()));
    }
    const std::vector<double> placed = spreadInOrder(wanted, gap);
    for (size_t i = 0; i < row.size(); ++i) x[size_t(row[i])] = placed[i];
  };
  for (int round = 0; round < kPlacementRounds; ++round) {
    for (const auto& row : rows) settle(row);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) settle(*row);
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

  std::vector<std::vector<int>> rows(layers.size());
  for (size_t l = 0; l < layers.size(); ++l)
    for (int v : layers[l])
      if (v < nodeCount) rows[l].push_back(v);
  const std::vector<double> x = placeHorizontally(rows, nodeCount, edges);

  layout.nodes.resize(size_t(nodeCount));
  for (int v = 0; v < nodeCount; ++v) {
    NodePlacement& node = layout.nodes[size_t(v)];
    node.level = level[size_t(v)];
    // Mirrored so that the first route, ordered leftmost, reads first from the right.
    node.x = rounded(1.0 - x[size_t(v)]);
    node.y = layout.maxDepth ? rounded(double(node.level) / layout.maxDepth) : 0.0;
  }
  return layout;
}
