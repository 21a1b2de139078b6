#pragma once

#include <vector>

// Lays out a merged chain graph as rows of cards for the tree view: levels
// from the top, an order within each level that keeps edges from crossing,
// and x positions spread so that cards never overlap at the view's canvas
// size. The same graph always gets the same layout.

// The tree view's canvas geometry, in logical pixels.
struct TreeCanvas {
  static constexpr double kColumnPitch = 215;
  static constexpr double kWidthMargin = 160;
  static constexpr double kMinWidth = 680;
  static constexpr double kHorizontalInset = 230;
  static constexpr double kCardWidth = 178;

  // The width the view gives a tree whose widest level holds this many nodes.
  static double width(int widestLevel);
  // The span that x fractions 0..1 are spread over.
  static double usableWidth(int widestLevel) { return width(widestLevel) - kHorizontalInset; }
};

struct LayoutEdge {
  int from = 0;  // teacher
  int to = 0;    // student
};

struct NodePlacement {
  int level = 0;
  double x = 0;  // 0 = left edge of the usable span, 1 = right edge
  double y = 0;  // level / maxDepth
};

struct IsnadLayout {
  std::vector<NodePlacement> nodes;  // indexed like the input nodes
  int maxDepth = 0;
};

// Nodes are 0..nodeCount-1 in order of first appearance in the chains; edges
// run from teacher to student. A node's level is its longest distance from
// the top; nodes without students (the compilers) sit on the bottom level.
// The first route ends up on the right, where an Arabic reader starts.
IsnadLayout layoutIsnadGraph(int nodeCount, const std::vector<LayoutEdge>& edges);
