/*
 * Reduces edge crossings in a layered graph with barycentre sweeps. Each sweep reorders one layer
 * at a time against the positions of its neighbours in the adjacent layer that was just settled.
 * Even-numbered sweeps go downward using up-neighbours, and odd-numbered sweeps go upward using
 * down-neighbours. A shared position array holds each vertex's index in its layer and is updated
 * as each layer is sorted, so the next layer sees the new order. After each sweep the crossings
 * are counted and a copy of the best order is kept.
 */
#include "layer_ordering.h"

#include <algorithm>
#include <utility>

namespace {

// Enough sweeps to settle the small graphs of chain trees; the best order
// seen is kept, so extra sweeps cannot make it worse.
constexpr int kSweeps = 24;

// Every vertex id in layers must be below vertexCount; vertices in no layer keep position 0.
std::vector<int> positionsOf(const std::vector<std::vector<int>>& layers, size_t vertexCount) {
  std::vector<int> position(vertexCount, 0);
  for (const auto& layer : layers)
    for (size_t i = 0; i < layer.size(); ++i) position[size_t(layer[i])] = int(i);
  return position;
}

// up[w] lists the vertices with an edge down to w.
std::vector<std::vector<int>> reversed(const std::vector<std::vector<int>>& down) {
  std::vector<std::vector<int>> up(down.size());
  for (size_t v = 0; v < down.size(); ++v)
    for (int w : down[v]) up[size_t(w)].push_back(int(v));
  return up;
}

// Reorders one layer by the mean position of each vertex's neighbours in the
// fixed layer; a vertex without such neighbours keeps its own position.
void sortByBarycentre(std::vector<int>& layer, const std::vector<std::vector<int>>& neighbours, std::vector<int>& position) {
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(layer.size());
  for (int v : layer) {
    const auto& adjacent = neighbours[size_t(v)];
    double key = position[size_t(v)];
    if (!adjacent.empty()) {
      double sum = 0;
      for (int w : adjacent) sum += position[size_t(w)];
      key = sum / double(adjacent.size());
    }
    keyed.emplace_back(key, v);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) {
    layer[i] = keyed[i].second;
    position[size_t(layer[i])] = int(i);
  }
}

}  // namespace

long countCrossings(const std::vector<std::vector<int>>& layers, const std::vector<std::vector<int>>& down) {
  const std::vector<int> position = positionsOf(layers, down.size());
  long crossings = 0;
  for (size_t l = 0; l + 1 < layers.size(); ++l) {
    std::vector<std::pair<int, int>> segments;
    for (int v : layers[l])
      for (int w : down[size_t(v)]) segments.emplace_back(position[size_t(v)], position[size_t(w)]);
    // Each pair of edges between the same two layers is compared, so the cost grows with the
    // square of the edges per layer. Edges that share an end position never count, because the
    // test is strict.
    for (size_t i = 0; i < segments.size(); ++i)
      for (size_t j = i + 1; j < segments.size(); ++j) {
        const auto& [a1, b1] = segments[i];
        const auto& [a2, b2] = segments[j];
        if ((a1 < a2 && b1 > b2) || (a1 > a2 && b1 < b2)) ++crossings;
      }
  }
  return crossings;
}

void minimiseCrossings(std::vector<std::vector<int>>& layers, const std::vector<std::vector<int>>& down) {
  const std::vector<std::vector<int>> up = reversed(down);
  std::vector<int> position = positionsOf(layers, down.size());
  auto best = layers;
  long bestCrossings = countCrossings(layers, down);
  // Sweeping stops early once an order with no crossings has been seen.
  for (int sweep = 0; sweep < kSweeps && bestCrossings > 0; ++sweep) {
    const bool downward = sweep % 2 == 0;
    const int count = int(layers.size());
    // Starting at step 1 leaves the first layer fixed on downward sweeps and the last layer fixed
    // on upward sweeps; those are the layers the others are sorted against.
    for (int step = 1; step < count; ++step) {
      const int l = downward ? step : count - 1 - step;
      sortByBarycentre(layers[size_t(l)], downward ? up : down, position);
    }
    const long crossings = countCrossings(layers, down);
    if (crossings < bestCrossings) {
      bestCrossings = crossings;
      best = layers;
    }
  }
  layers = std::move(best);
}
