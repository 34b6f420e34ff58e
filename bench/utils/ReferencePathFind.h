/*
 * Finds a path over a grid in four directions. AStarSearch stores the map and goal in members the
 * helpers read, then moves the cheapest open node to the closed list and appends its unseen
 * neighbours until the goal is selected or the open list runs out. Father links then give the path
 * backwards. The lists only link nodes; _nodes owns them until the next search.
 */
#pragma once
// ReferencePathFind: grid A* exactly as the framework first described it, on two singly linked lists
// headed by empty sentinels (open and closed). Selecting the best open node, both membership checks and
// every append walk a whole list, so a search costs the square of the visited cells. Kept out of the
// shipped library: the benchmark measures PathFind against it and the tests check that both return the
// same paths.
//
//   ReferencePathFind reference;
//   bool found = reference.AStarSearch(map, 0, 0, 9, 9);   // same result fields as PathFind
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "navigation/Vector2i.h"

// A node has a single next link, so it can be in one list at a time and must leave the open list
// before it joins the closed one.
struct AstarListNode {
    int x = 0;
    int y = 0;
    int f = 0;  // steps from the start
    int g = 0;  // Manhattan distance to the goal
    int h = 0;  // f + g, the open list's order
    AstarListNode* father = nullptr;
    AstarListNode* next = nullptr;
};

// The heads hold no cell: a list is empty when its head's next is null, and adding or removing the
// first node needs no special case.
struct AstarList {
    AstarListNode openHead;
    AstarListNode closedHead;
};

class ReferencePathFind {
public:
    using Grid = std::vector<std::vector<int>>;

    // Counts cells, not steps, with start and goal included; 0 when there is no path.
    int astarPathCount = 0;
    std::vector<Vector2i> astarPathList;

    bool AStarSearch(const Grid& map, int startX, int startY, int endX, int endY) {
        astarPathCount = 0;
        astarPathList.clear();
        // The map is not copied. AstarIsBlock reads it through this pointer, so it needs an
        // earlier search whose map still exists.
        _map = &map;
        _endX = endX;
        _endY = endY;
        // A goal outside the map is not a block, so it passes here and the search goes on.
        if (AstarIsBlock(endX, endY)) return false;
        const int width = static_cast<int>(map.size());
        const int height = width > 0 ? static_cast<int>(map[0].size()) : 0;
        // AstarIsBlock checks y against the first column only, so a shorter column would be read
        // past its end. Longer columns are accepted and their extra cells ignored.
        for (const auto& column : map) {
            if (column.size() < static_cast<std::size_t>(height)) throw std::invalid_argument("short column");
        }

        _nodes.clear();
        AstarList lists;
        AstarAddNode(&lists.openHead, AstarNodeInit(NewNode(), startX, startY, nullptr));
        AstarListNode* current = nullptr;
        bool reached = false;
        // The order of the steps decides the order of the open list and so, among equal costs,
        // which path is returned.
        static constexpr int kSteps[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        while (lists.openHead.next != nullptr) {
            current = AstarGetMinCostList(&lists.openHead);
            if (current->x == endX && current->y == endY) {
                reached = true;
                break;
            }
            // Closed before its neighbours are expanded. The removal also clears next, without
            // which the append would drag the rest of the open list along.
            AstarAddNode(&lists.closedHead, AstarRemoveNode(&lists.openHead, current));
            for (const auto& step : kSteps) {
                const int nx = current->x + step[0];
                const int ny = current->y + step[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                // A cell already waiting keeps its first father and cost; a later route to it
                // changes nothing.
                if (AstarCheckNodeInList(nx, ny, &lists.openHead)) continue;
                if (AstarCheckNodeInList(nx, ny, &lists.closedHead)) continue;
                if (AstarIsBlock(nx, ny)) continue;
                AstarAddNode(&lists.openHead, AstarNodeInit(NewNode(), nx, ny, current));
            }
        }
        if (!reached && !(current != nullptr && current->x == endX && current->y == endY)) {
            astarPathCount = 0;
            return false;
        }
        // Walks from goal to start and inserts at the front, so the list begins with the start:
        // (0,0) to (0,2) in a straight line gives three cells.
        for (AstarListNode* node = current; node != nullptr; node = node->father) {
            astarPathList.insert(astarPathList.begin(), Vector2i{node->x, node->y});
            ++astarPathCount;
        }
        return true;
    }

    // Zero marks a blocked cell. x selects the outer vector and y the inner one.
    bool AstarIsBlock(int x, int y) const {
        const Grid& map = *_map;
        if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= map.size() ||
            static_cast<std::size_t>(y) >= map[0].size()) {
            return false;
        }
        return map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 0;
    }

private:
    // Each node is allocated on its own, so the raw pointers in the lists stay valid when the
    // vector grows.
    AstarListNode* NewNode() { return _nodes.emplace_back(std::make_unique<AstarListNode>()).get(); }

    // With goal (9,9), the start (0,0) gets f 0, g 18, h 18, and its neighbour (0,1) gets f 1, g
    // 17, h 18.
    AstarListNode* AstarNodeInit(AstarListNode* node, int x, int y, AstarListNode* father) {
        node->x = x;
        node->y = y;
        node->father = father;
        node->f = father != nullptr ? father->f + 1 : 0;
        node->g = std::abs(_endX - x) + std::abs(_endY - y);
        node->h = node->f + node->g;
        node->next = nullptr;
        return node;
    }

    static void AstarAddNode(AstarListNode* head, AstarListNode* node) {
        AstarListNode* tail = head;
        while (tail->next != nullptr) tail = tail->next;
        tail->next = node;
    }

    static AstarListNode* AstarRemoveNode(AstarListNode* head, AstarListNode* node) {
        for (AstarListNode* previous = head; previous->next != nullptr; previous = previous->next) {
            if (previous->next == node) {
                previous->next = node->next;
                node->next = nullptr;
                break;
            }
        }
        return node;
    }

    // Starts behind the sentinel, whose default x and y would otherwise match cell (0,0).
    static bool AstarCheckNodeInList(int x, int y, const AstarListNode* head) {
        for (const AstarListNode* node = head->next; node != nullptr; node = node->next) {
            if (node->x == x && node->y == y) return true;
        }
        return false;
    }

    static AstarListNode* AstarGetMinCostList(AstarListNode* head) {
        AstarListNode* best = head->next;
        for (AstarListNode* node = best; node != nullptr; node = node->next) {
            // The strict comparison keeps the oldest of equal nodes: for 18, 16, 16 it picks the
            // second.
            if (node->h < best->h) best = node;
        }
        return best;
    }

    const Grid* _map = nullptr;
    int _endX = 0;
    int _endY = 0;
    std::vector<std::unique_ptr<AstarListNode>> _nodes;
};
