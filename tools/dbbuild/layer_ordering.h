#pragma once

#include <vector>

// Crossing reduction for a layered graph whose edges all join adjacent layers
// (longer edges are split by the caller): repeated barycentre sweeps, down
// and up, keeping the best order seen. Deterministic: ties keep the current
// order.

// layers[L] lists the vertices of layer L in their current order; down[v]
// lists v's neighbours in the layer below.
void minimiseCrossings(std::vector<std::vector<int>>& layers, const std::vector<std::vector<int>>& down);

// The number of pairs of edges that cross between every two adjacent layers.
long countCrossings(const std::vector<std::vector<int>>& layers, const std::vector<std::vector<int>>& down);
