#include "Src/ModelExport/Earcut.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>
#include <vector>

namespace Ombravo {
namespace {

// The triangulator's own tables take their memory from one resource: the heap for a workspace,
// or for a one-shot call a single arena sized to the polygon, so that such a call neither hands
// many large blocks back to the system nor faults them in afresh the next time.
template <typename T>
using Table = std::pmr::vector<T>;

// The heap as a resource, asked for plain blocks: the standard library's own resource asks for
// every block aligned, which passes by the heap's quick lists of small blocks.
class HeapMemory final : public std::pmr::memory_resource {
public:
    // Never destroyed, so that a workspace that outlives the statics can still give its blocks back.
    static HeapMemory* Instance()
    {
        static HeapMemory* const heap = new HeapMemory();
        return heap;
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return ::operator new(bytes);
        }
        return ::operator new(bytes, std::align_val_t{alignment});
    }

    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override
    {
        if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(block, bytes);
        } else {
            ::operator delete(block, bytes, std::align_val_t{alignment});
        }
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

constexpr std::uint32_t kSteinerBit = 0x80000000u;
constexpr std::uint32_t kVertexMask = 0x7FFFFFFFu;
// Up to this many vertices the plain ear test (walking the whole ring) is cheaper than hashing.
constexpr std::int64_t kHashingThreshold = 80;
constexpr std::size_t kMinimumPoolBlock = 256;
// Up to this many nodes a ring's ear test walks the whole ring; up to the next, it scans a list
// of the nodes that may block an ear; beyond, with hashing, it looks them up by z-order.
constexpr std::size_t kWalkedRingNodes = 24;
constexpr std::size_t kListedRingNodes = 256;
// A larger ring whose x runs one way for long stretches (a comb, a saw) is cut in fans of wide,
// flat boxes, which its list ordered by x answers cheaper than the z-order index: up to this many
// nodes, when x turns back at most once per this many nodes, it is listed first. Once its scans
// and moves have taken this many steps per node, the z-order index takes over.
constexpr std::size_t kRunningRingNodes = 4096;
constexpr std::size_t kNodesPerTurnOfX = 64;
constexpr std::size_t kListStepsPerNode = 8;
// Up to this many vertices a single hole is bridged walking the ring, without the chunk table.
constexpr std::size_t kPlainBridgeVertices = 256;
constexpr int kEdgesPerChunk = 16;
constexpr double kGridMaximum = 32767.0;
// Nodes outside the ear's box passed one by one before jumping to the next key inside it.
constexpr int kStepsBeforeJump = 4;

// A vertex of a linked ring. While holes are bridged, z holds the node's chunk number; while
// ears are cut (with hashing), its z-order key.
struct Node {
    double x;
    double y;
    Node* prev;
    Node* next;
    std::int32_t z;
    std::uint32_t vertexWord;  // vertex number in the low 31 bits, steiner flag in the top bit
    std::int32_t slot;         // its place in the z-order index of the ring being cut, or -1
    // With the z-order index, the place of the node that last kept this corner from being an ear,
    // or -1: going round the ring, the ear test meets the same corner again and again, and what
    // blocked it last time mostly still does. The ear test keeps it, though it changes nothing else.
    mutable std::int32_t blockedBy;

    std::uint32_t Vertex() const { return vertexWord & kVertexMask; }
    bool IsSteiner() const { return (vertexWord & kSteinerBit) != 0; }
};

// Hands out nodes from a few large blocks, all released together with the pool. A triangulation
// takes its first nodes from a block held in the pool itself, so that a small polygon allocates
// none; the blocks of earlier triangulations are handed out again after it.
class NodePool {
public:
    explicit NodePool(std::pmr::memory_resource* memory) : memory_(memory), blocks_(memory) {}
    ~NodePool()
    {
        for (const Block& block : blocks_) {
            memory_->deallocate(block.nodes, block.size * sizeof(Node), alignof(Node));
        }
    }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // Before a triangulation: the blocks it adds hold blockSize nodes.
    void Reset(std::size_t blockSize)
    {
        blockSize_ = blockSize;
        nextBlock_ = 0;
        current_ = nullptr;
        currentSize_ = 0;
        usedInBlock_ = 0;
        allocated_ = 0;
    }

    Node* Allocate()
    {
        if (usedInBlock_ == currentSize_) {
            NextBlock();
        }
        ++allocated_;
        return &current_[usedInBlock_++];
    }

    std::size_t Allocated() const { return allocated_; }

private:
    struct Block {
        Node* nodes;
        std::size_t size;
    };

    void NextBlock()
    {
        if (current_ == nullptr) {
            current_ = firstBlock_.data();
            currentSize_ = firstBlock_.size();
            usedInBlock_ = 0;
            return;
        }
        if (nextBlock_ == blocks_.size()) {
            blocks_.reserve(blocks_.size() + 1);
            void* memory = memory_->allocate(blockSize_ * sizeof(Node), alignof(Node));
            // Default-initialised: nodes are written before they are read, so no page is touched here.
            Node* nodes = static_cast<Node*>(memory);
            std::uninitialized_default_construct_n(nodes, blockSize_);
            blocks_.push_back(Block{nodes, blockSize_});
        }
        current_ = blocks_[nextBlock_].nodes;
        currentSize_ = blocks_[nextBlock_].size;
        ++nextBlock_;
        usedInBlock_ = 0;
    }

    std::size_t blockSize_ = kMinimumPoolBlock;
    std::size_t nextBlock_ = 0;
    Node* current_ = nullptr;
    std::size_t currentSize_ = 0;
    std::size_t usedInBlock_ = 0;
    std::size_t allocated_ = 0;
    std::pmr::memory_resource* memory_;
    Table<Block> blocks_;
    std::array<Node, kMinimumPoolBlock> firstBlock_;
};

struct Box {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void Grow(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }

    void Grow(const Box& other)
    {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }

    bool Contains(double x, double y) const
    {
        return minX <= x && x <= maxX && minY <= y && y <= maxY;
    }

    bool Contains(const Box& other) const
    {
        return minX <= other.minX && other.maxX <= maxX && minY <= other.minY &&
               other.maxY <= maxY;
    }
};

// Runs of up to 16 consecutive edges of the ring being built by hole bridging, each with a box
// that only ever grows, so a bridge search can skip every run that cannot hold a better candidate.
// A binary tree of union boxes over the table lets a search skip many runs at once while still
// meeting the remaining runs in table order.
//
// A ring bridged in later hangs off the span of the chunk it was bridged at, between two of that
// chunk's nodes. Each chunk therefore also keeps a span box over its own edges and every ring
// hanging off it (nested ones included), so that a chunk walk can step over what it cannot use.
// The boxes a walk judges are widened by a margin far beyond the rounding of the tests.
class ChunkTable {
public:
    explicit ChunkTable(std::pmr::memory_resource* memory) : chunks_(memory), tree_(memory) {}

    struct Chunk {
        Box box;    // its own edges
        Box reach;  // its own edges, widened
        Box span;   // its own edges and the rings hanging off it, widened
        Node* first;
        Node* end;
        std::int32_t parent;  // the chunk whose span it hangs off, or -1
        std::int32_t group;   // the first chunk opened by the same AddChunks call
        bool wholeRing;       // first and end were the same node: the walk goes all round
    };

    void Reset(std::size_t capacity, double margin)
    {
        margin_ = margin;
        chunks_.clear();
        chunks_.reserve(capacity);
        ResizeTree(capacity);
    }

    std::int32_t Open(Node* first, std::int32_t group, std::int32_t parent)
    {
        if (chunks_.size() == leafCount_) {
            ResizeTree(2 * leafCount_);  // not reached while the capacity bound holds
        }
        chunks_.push_back(Chunk{Box{}, Box{}, Box{}, first, first, parent, group, false});
        return static_cast<std::int32_t>(chunks_.size() - 1);
    }

    void Close(std::int32_t chunk, Node* end)
    {
        Chunk& closed = chunks_[static_cast<std::size_t>(chunk)];
        closed.end = end;
        closed.wholeRing = closed.first == end;
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(chunks_.size()); }

    Chunk& operator[](std::int32_t chunk) { return chunks_[static_cast<std::size_t>(chunk)]; }

    void Grow(std::int32_t chunk, const Box& grown)
    {
        Chunk& own = chunks_[static_cast<std::size_t>(chunk)];
        own.box.Grow(grown);
        const Box widened{grown.minX - margin_, grown.minY - margin_, grown.maxX + margin_,
                          grown.maxY + margin_};
        own.reach.Grow(widened);
        // A span holds the spans hanging off it: once one holds the box, so do all below it.
        for (std::int32_t c = chunk;
             c >= 0 && !chunks_[static_cast<std::size_t>(c)].span.Contains(widened);
             c = chunks_[static_cast<std::size_t>(c)].parent) {
            chunks_[static_cast<std::size_t>(c)].span.Grow(widened);
        }
        // Once a union box holds the box, so do all union boxes above it.
        for (std::size_t node = (leafCount_ + static_cast<std::size_t>(chunk)) / 2;
             node >= 1 && !tree_[node].Contains(grown); node /= 2) {
            tree_[node].Grow(grown);
        }
    }

    void Grow(std::int32_t chunk, double x, double y)
    {
        Box point;
        point.Grow(x, y);
        Grow(chunk, point);
    }

    // Calls walk(chunk) in table order for every chunk whose box passes mayHold, judged when the
    // chunk is reached (mayHold may tighten as the walks go on); walk answers true to stop.
    template <typename MayHold, typename Walk>
    void VisitInOrder(const MayHold& mayHold, const Walk& walk) const
    {
        std::size_t pending[2 * 64];
        std::size_t top = 0;
        pending[top++] = 1;
        while (top > 0) {
            const std::size_t node = pending[--top];
            if (node >= leafCount_) {
                const std::size_t chunk = node - leafCount_;
                if (chunk < chunks_.size() && mayHold(chunks_[chunk].box) &&
                    walk(static_cast<std::int32_t>(chunk))) {
                    return;
                }
                continue;
            }
            if (mayHold(tree_[node])) {
                pending[top++] = 2 * node + 1;
                pending[top++] = 2 * node;
            }
        }
    }

private:
    void ResizeTree(std::size_t capacity)
    {
        leafCount_ = std::bit_ceil(std::max<std::size_t>(capacity, 1));
        tree_.assign(leafCount_, Box{});
        for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
            const Box& box = chunks_[chunk].box;
            for (std::size_t node = (leafCount_ + chunk) / 2; node >= 1; node /= 2) {
                tree_[node].Grow(box.minX, box.minY);
                tree_[node].Grow(box.maxX, box.maxY);
            }
        }
    }

    Table<Chunk> chunks_;
    double margin_ = 0;
    Table<Box> tree_;  // union boxes of the inner tree nodes 1 .. leafCount_ - 1
    std::size_t leafCount_ = 1;
};

double Area(const Node* p, const Node* q, const Node* r)
{
    return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
}

bool Equals(const Node* p, const Node* q) { return p->x == q->x && p->y == q->y; }

bool OnSegment(const Node* p, const Node* q, const Node* r)
{
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) &&
           q->y <= std::max(p->y, r->y) && q->y >= std::min(p->y, r->y);
}

bool PointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                     double py)
{
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) &&
           (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
}

bool PointInTriangle(const Node* a, const Node* b, const Node* c, const Node* p)
{
    return PointInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y);
}

bool OppositeSigns(double first, double second)
{
    return (first > 0 && second < 0) || (first < 0 && second > 0);
}

bool Intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2, bool touching)
{
    const double o1 = Area(p1, q1, p2);
    const double o2 = Area(p1, q1, q2);
    const double o3 = Area(p2, q2, p1);
    const double o4 = Area(p2, q2, q1);
    if (OppositeSigns(o1, o2) && OppositeSigns(o3, o4)) {
        return true;
    }
    if (!touching) {
        return false;
    }
    return (o1 == 0 && OnSegment(p1, p2, q1)) || (o2 == 0 && OnSegment(p1, q2, q1)) ||
           (o3 == 0 && OnSegment(p2, p1, q2)) || (o4 == 0 && OnSegment(p2, q1, q2));
}

bool LocallyInside(const Node* a, const Node* b)
{
    if (Area(a->prev, a, a->next) < 0) {
        return Area(a, b, a->next) >= 0 && Area(a, a->prev, b) >= 0;
    }
    return Area(a, b, a->prev) < 0 || Area(a, a->next, b) < 0;
}

bool MiddleInside(const Node* a, const Node* b)
{
    const double px = (a->x + b->x) * 0.5;
    const double py = (a->y + b->y) * 0.5;
    bool inside = false;
    const Node* p = a;
    do {
        const Node* n = p->next;
        if ((py < p->y) != (py < n->y) && px < (n->x - p->x) * (py - p->y) / (n->y - p->y) + p->x) {
            inside = !inside;
        }
        p = n;
    } while (p != a);
    return inside;
}

bool SectorContainsSector(const Node* m, const Node* p)
{
    return Area(m->prev, m, p->prev) < 0 && Area(p->next, m, m->next) < 0;
}

bool InContour(const Node* r) { return r->prev->next == r; }

// A removed node keeps its links; the first node reached from it that is still in the ring
// stands in for it.
Node* LiveNode(Node* r)
{
    while (!InContour(r)) {
        r = r->next;
    }
    return r;
}

// Whether a node's corner can hold another corner's ear: reflex or flat.
bool MayBlock(const Node* p) { return Area(p->prev, p, p->next) >= 0; }

// A set of places 0 .. n - 1 with the next and the previous member of any place found in a few
// word operations: a bit per place, and above it a bit per non-empty word, level by level up to
// a single word.
class SlotBits {
public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    explicit SlotBits(std::pmr::memory_resource* memory) : levelStart_(memory), words_(memory) {}

    // All places empty.
    void Reset(std::size_t count)
    {
        levelStart_.clear();
        std::size_t total = 0;
        std::size_t bits = std::max<std::size_t>(count, 1);
        do {
            levelStart_.push_back(total);
            bits = (bits + 63) / 64;  // the words of this level, the bits of the next
            total += bits;
        } while (bits > 1);
        levelStart_.push_back(total);
        words_.assign(total, 0);
        members_ = 0;
    }

    bool Empty() const { return members_ == 0; }

    bool Has(std::size_t place) const
    {
        return (words_[place / 64] >> (place % 64) & 1) != 0;
    }

    // Adds a place that is not a member.
    void Add(std::size_t place)
    {
        ++members_;
        for (std::size_t level = 0; level + 1 < levelStart_.size(); ++level) {
            std::uint64_t& word = words_[levelStart_[level] + place / 64];
            const bool wasEmpty = word == 0;
            word |= std::uint64_t{1} << (place % 64);
            if (!wasEmpty) {
                return;
            }
            place /= 64;
        }
    }

    // Takes out a member.
    void Remove(std::size_t place)
    {
        --members_;
        for (std::size_t level = 0; level + 1 < levelStart_.size(); ++level) {
            std::uint64_t& word = words_[levelStart_[level] + place / 64];
            word &= ~(std::uint64_t{1} << (place % 64));
            if (word != 0) {
                return;
            }
            place /= 64;
        }
    }

    // The smallest member at or after `place`, or kNone.
    std::size_t NextFrom(std::size_t place) const
    {
        if (const std::size_t index = place / 64; index < levelStart_[1]) {
            const std::uint64_t word = words_[index] & (~std::uint64_t{0} << (place % 64));
            if (word != 0) {
                return index * 64 + static_cast<std::size_t>(std::countr_zero(word));
            }
        }
        const std::size_t levels = levelStart_.size() - 1;
        std::size_t level = 0;
        for (;;) {
            const std::size_t words = levelStart_[level + 1] - levelStart_[level];
            const std::size_t index = place / 64;
            if (index >= words) {
                return kNone;
            }
            const std::uint64_t word =
                words_[levelStart_[level] + index] & (~std::uint64_t{0} << (place % 64));
            if (word != 0) {
                place = index * 64 + static_cast<std::size_t>(std::countr_zero(word));
                break;
            }
            if (++level == levels) {
                return kNone;
            }
            place = index + 1;
        }
        while (level > 0) {
            --level;
            place = place * 64 +
                    static_cast<std::size_t>(std::countr_zero(words_[levelStart_[level] + place]));
        }
        return place;
    }

    // The largest member at or before `place`, or kNone.
    std::size_t PreviousFrom(std::size_t place) const
    {
        {
            const std::size_t index = place / 64;
            const unsigned shift = 63 - static_cast<unsigned>(place % 64);
            const std::uint64_t word = words_[index] & (~std::uint64_t{0} >> shift);
            if (word != 0) {
                return index * 64 + 63 - static_cast<std::size_t>(std::countl_zero(word));
            }
        }
        const std::size_t levels = levelStart_.size() - 1;
        std::size_t level = 0;
        for (;;) {
            const std::size_t index = place / 64;
            const unsigned shift = 63 - static_cast<unsigned>(place % 64);
            const std::uint64_t word = words_[levelStart_[level] + index] & (~std::uint64_t{0} >> shift);
            if (word != 0) {
                place = index * 64 + 63 - static_cast<std::size_t>(std::countl_zero(word));
                break;
            }
            if (index == 0 || ++level == levels) {
                return kNone;
            }
            place = index - 1;
        }
        while (level > 0) {
            --level;
            place = place * 64 + 63 -
                    static_cast<std::size_t>(std::countl_zero(words_[levelStart_[level] + place]));
        }
        return place;
    }

private:
    Table<std::size_t> levelStart_;  // where each level's words begin, and the end
    Table<std::uint64_t> words_;
    std::size_t members_ = 0;
};

// The z-order index of the ring whose ears are being cut (hashing only): every node of the ring
// sorted by its key, and the set of places of the nodes that can block an ear now, those still
// in the ring whose corner is reflex or flat. A corner changes only when a neighbour is removed,
// so the set is kept exact by Removed.
class ZOrderIndex {
public:
    static constexpr std::size_t kNone = SlotBits::kNone;

    explicit ZOrderIndex(std::pmr::memory_resource* memory)
        : order_(memory), sorted_(memory), ringNodes_(memory), keys_(memory), points_(memory), nodes_(memory),
          blockers_(memory)
    {
    }

    // Sets every node's z to keyOf(node) and indexes the ring.
    template <typename KeyOf>
    void Build(Node* start, std::size_t mostNodes, const KeyOf& keyOf)
    {
        order_.clear();
        ringNodes_.clear();
        order_.reserve(mostNodes);
        ringNodes_.reserve(mostNodes);
        Node* p = start;
        do {
            p->z = keyOf(p);
            order_.push_back((std::uint64_t{static_cast<std::uint32_t>(p->z)} << 32) | ringNodes_.size());
            ringNodes_.push_back(p);
            p = p->next;
        } while (p != start);
        SortByKey();

        const std::size_t count = order_.size();
        keys_.resize(count);
        points_.resize(count);
        nodes_.resize(count);
        blockers_.Reset(count);
        for (std::size_t place = 0; place < count; ++place) {
            Node* node = ringNodes_[order_[place] & 0xFFFFFFFFu];
            keys_[place] = static_cast<std::uint32_t>(node->z);
            points_[place] = Point{node->x, node->y};
            nodes_[place] = node;
            node->slot = static_cast<std::int32_t>(place);
            node->blockedBy = -1;
            if (MayBlock(node)) {
                blockers_.Add(place);
            }
        }
    }

    // p has just been taken out of the ring: it blocks nothing now, and its two neighbours have
    // new corners.
    void Removed(const Node* p)
    {
        if (Indexed(p) && blockers_.Has(static_cast<std::size_t>(p->slot))) {
            blockers_.Remove(static_cast<std::size_t>(p->slot));
        }
        Update(p->prev);
        Update(p->next);
    }

    bool NoBlockers() const { return blockers_.Empty(); }
    bool IsBlocker(std::size_t place) const { return blockers_.Has(place); }
    std::uint32_t Key(std::size_t place) const { return keys_[place]; }
    double X(std::size_t place) const { return points_[place].x; }
    double Y(std::size_t place) const { return points_[place].y; }
    const Node* NodeAt(std::size_t place) const { return nodes_[place]; }
    std::size_t NextBlocker(std::size_t place) const
    {
        return place < keys_.size() ? blockers_.NextFrom(place) : kNone;
    }
    std::size_t PreviousBlocker(std::size_t place) const
    {
        return place == kNone ? kNone : blockers_.PreviousFrom(place);
    }

    // The first place at or after `from` whose key is at least `key`, or the size.
    std::size_t FirstKeyFrom(std::size_t from, std::uint32_t key) const
    {
        // Galloping: the place sought is usually near.
        std::size_t step = 1;
        std::size_t low = from;
        while (low + step < keys_.size() && keys_[low + step] < key) {
            low += step;
            step *= 2;
        }
        const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(low);
        const auto last = keys_.begin() + static_cast<std::ptrdiff_t>(std::min(low + step + 1, keys_.size()));
        return static_cast<std::size_t>(std::lower_bound(first, last, key) - keys_.begin());
    }

    // The last place at or before `from` whose key is at most `key`, or kNone.
    std::size_t LastKeyFrom(std::size_t from, std::uint32_t key) const
    {
        std::size_t step = 1;
        std::size_t high = from;  // keys_[high + 1 ..] are known to be above key
        while (high >= step && keys_[high - step] > key) {
            high -= step;
            step *= 2;
        }
        const std::size_t low = high >= step ? high - step : 0;
        const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(low);
        const auto last = keys_.begin() + static_cast<std::ptrdiff_t>(high + 1);
        const auto found = std::upper_bound(first, last, key);
        return found == keys_.begin() ? kNone : static_cast<std::size_t>(found - keys_.begin()) - 1;
    }

private:
    struct Point {
        double x;
        double y;
    };


    // Sorts order_ by its keys (30 bits in the high half), keeping the ring order among equal
    // keys: three counting passes of 10 bits, or a comparison sort when there are few.
    void SortByKey()
    {
        constexpr std::size_t kFewForCounting = 256;
        if (order_.size() < kFewForCounting) {
            std::sort(order_.begin(), order_.end());
            return;
        }
        sorted_.resize(order_.size());
        for (int shift = 32; shift < 62; shift += 10) {
            std::array<std::uint32_t, 1024> starts{};
            for (const std::uint64_t item : order_) {
                ++starts[(item >> shift) & 1023];
            }
            std::uint32_t total = 0;
            for (std::uint32_t& start : starts) {
                const std::uint32_t count = start;
                start = total;
                total += count;
            }
            for (const std::uint64_t item : order_) {
                sorted_[starts[(item >> shift) & 1023]++] = item;
            }
            order_.swap(sorted_);
        }
    }

    bool Indexed(const Node* p) const
    {
        return p->slot >= 0 && static_cast<std::size_t>(p->slot) < nodes_.size() &&
               nodes_[static_cast<std::size_t>(p->slot)] == p;
    }

    void Update(const Node* p)
    {
        if (!Indexed(p)) {
            return;
        }
        const auto place = static_cast<std::size_t>(p->slot);
        const bool mayBlock = MayBlock(p);
        if (mayBlock != blockers_.Has(place)) {
            if (mayBlock) {
                blockers_.Add(place);
            } else {
                blockers_.Remove(place);
            }
        }
    }

    Table<std::uint64_t> order_;  // key in the high half, place in ringNodes_ in the low
    Table<std::uint64_t> sorted_;
    Table<Node*> ringNodes_;
    Table<std::uint32_t> keys_;
    Table<Point> points_;
    Table<const Node*> nodes_;
    SlotBits blockers_;
};


// The nodes of a small ring that can block an ear now (reflex or flat corners), in a dense list
// of their points: the ear test scans it instead of walking the ring's links, and the triangle's
// box rules out most of them without touching their nodes. Kept exact on every removal, like the
// z-order index's set. A list of many is kept in order of x, so that the scan starts at the box's
// left edge and stops past its right one: the ears of a ring cut from one side are fans whose
// boxes are wide, and most of the corners left lie beside them. It counts the entries its scans
// and moves step over, so that a ring it serves badly can be handed to the z-order index.
class BlockerList {
public:
    explicit BlockerList(std::pmr::memory_resource* memory) : moreXs_(memory), moreYs_(memory), moreNodes_(memory) {}

    // Lists the blockers of the ring of `nodes` nodes from start; OverBudget answers true once
    // scans and moves have stepped over more than `steps` entries.
    void Build(Node* start, std::size_t nodes, std::size_t steps)
    {
        steps_ = 0;
        budget_ = steps;
        count_ = 0;
        Reserve(nodes);
        bool comparable = true;
        Node* p = start;
        do {
            p->slot = -1;
            if (MayBlock(p)) {
                nodes_[count_++] = p;
                comparable = comparable && !std::isnan(p->x);
            }
            p = p->next;
        } while (p != start);
        ordered_ = comparable && count_ >= kOrderedBlockers;
        if (ordered_) {
            std::sort(nodes_, nodes_ + count_, [](const Node* a, const Node* b) { return a->x < b->x; });
        }
        for (std::size_t place = 0; place < count_; ++place) {
            Node* node = nodes_[place];
            xs_[place] = node->x;
            ys_[place] = node->y;
            node->slot = ordered_ ? 0 : static_cast<std::int32_t>(place);
        }
    }

    // p has just been taken out of the ring: it blocks nothing now, and its two neighbours have
    // new corners.
    void Removed(Node* p)
    {
        const std::size_t place = Find(p);
        if (place != kNone) {
            Take(place);
        }
        Update(p->prev);
        Update(p->next);
    }

    // Calls test(node) for every listed node whose point lies in the closed box, until it answers
    // true; answers whether it did.
    template <typename Test>
    bool AnyInBox(double x0, double y0, double x1, double y1, const Test& test) const
    {
        // Ordered, the scan starts at the box's left edge and ends past its right one.
        const std::size_t first = ordered_ ? static_cast<std::size_t>(std::lower_bound(xs_, xs_ + count_, x0) - xs_) : 0;
        std::size_t place = first;
        for (; place < count_; ++place) {
            const double x = xs_[place];
            const double y = ys_[place];
            if (ordered_ && x > x1) {
                break;
            }
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1 && test(nodes_[place])) {
                steps_ += place - first;
                return true;
            }
        }
        steps_ += place - first;
        return false;
    }

    bool OverBudget() const { return steps_ > budget_; }

private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // Below this many blockers ordering them costs more than the scans it shortens.
    static constexpr std::size_t kOrderedBlockers = 48;

    // Where p is listed, or kNone. A node of the ring is listed exactly while its slot is not
    // negative: unordered, the slot is its place; ordered, it is found among the nodes of its x.
    std::size_t Find(const Node* p) const
    {
        if (p->slot < 0) {
            return kNone;
        }
        if (!ordered_) {
            return static_cast<std::size_t>(p->slot);
        }
        for (auto place = static_cast<std::size_t>(std::lower_bound(xs_, xs_ + count_, p->x) - xs_);
             place < count_ && xs_[place] == p->x; ++place) {
            if (nodes_[place] == p) {
                return place;
            }
        }
        return kNone;
    }

    void Add(Node* p)
    {
        if (count_ == capacity_) {
            Reserve(2 * capacity_);
        }
        std::size_t place = count_;
        if (ordered_) {
            place = static_cast<std::size_t>(std::upper_bound(xs_, xs_ + count_, p->x) - xs_);
            steps_ += count_ - place;
            std::copy_backward(xs_ + place, xs_ + count_, xs_ + count_ + 1);
            std::copy_backward(ys_ + place, ys_ + count_, ys_ + count_ + 1);
            std::copy_backward(nodes_ + place, nodes_ + count_, nodes_ + count_ + 1);
        }
        ++count_;
        p->slot = ordered_ ? 0 : static_cast<std::int32_t>(place);
        Put(place, p);
    }

    // Unordered, the last entry takes the place's; ordered, those after it move up one.
    void Take(std::size_t place)
    {
        nodes_[place]->slot = -1;
        --count_;
        if (ordered_) {
            steps_ += count_ - place;
            std::copy(xs_ + place + 1, xs_ + count_ + 1, xs_ + place);
            std::copy(ys_ + place + 1, ys_ + count_ + 1, ys_ + place);
            std::copy(nodes_ + place + 1, nodes_ + count_ + 1, nodes_ + place);
        } else if (place != count_) {
            Put(place, nodes_[count_]);
            nodes_[place]->slot = static_cast<std::int32_t>(place);
        }
    }

    void Put(std::size_t place, Node* p)
    {
        xs_[place] = p->x;
        ys_[place] = p->y;
        nodes_[place] = p;
    }

    void Update(Node* p)
    {
        // Most removals leave both neighbours as they were, which the slot tells without a search.
        const bool mayBlock = MayBlock(p);
        if (mayBlock == (p->slot >= 0)) {
            return;
        }
        const std::size_t place = Find(p);
        if (mayBlock && place == kNone) {
            Add(p);
        } else if (!mayBlock && place != kNone) {
            Take(place);
        }
    }

    // Room for `places` entries: the list's own first, then the heap's.
    void Reserve(std::size_t places)
    {
        if (places > capacity_) {
            Table<double> xs(places, moreXs_.get_allocator());
            Table<double> ys(places, moreYs_.get_allocator());
            Table<Node*> nodes(places, moreNodes_.get_allocator());
            std::copy(xs_, xs_ + count_, xs.begin());
            std::copy(ys_, ys_ + count_, ys.begin());
            std::copy(nodes_, nodes_ + count_, nodes.begin());
            moreXs_.swap(xs);
            moreYs_.swap(ys);
            moreNodes_.swap(nodes);
            xs_ = moreXs_.data();
            ys_ = moreYs_.data();
            nodes_ = moreNodes_.data();
            capacity_ = places;
        }
    }

    std::array<double, kListedRingNodes> ownXs_;
    std::array<double, kListedRingNodes> ownYs_;
    std::array<Node*, kListedRingNodes> ownNodes_;
    Table<double> moreXs_;
    Table<double> moreYs_;
    Table<Node*> moreNodes_;
    double* xs_ = ownXs_.data();
    double* ys_ = ownYs_.data();
    Node** nodes_ = ownNodes_.data();
    std::size_t count_ = 0;
    std::size_t capacity_ = kListedRingNodes;
    mutable std::size_t steps_ = 0;  // a scan counts its steps, though it changes nothing else
    std::size_t budget_ = 0;
    bool ordered_ = false;
};

bool HoleBefore(const Node* a, const Node* b)
{
    if (a->x < b->x) {
        return true;
    }
    if (a->x != b->x) {
        return false;
    }
    if (a->y < b->y) {
        return true;
    }
    if (a->y != b->y) {
        return false;
    }
    const double dax = a->next->x - a->x;
    const double day = a->next->y - a->y;
    const double dbx = b->next->x - b->x;
    const double dby = b->next->y - b->y;
    const bool aZero = dax == 0 && day == 0;
    const bool bZero = dbx == 0 && dby == 0;
    if (aZero != bZero) {
        return aZero;
    }
    return dax * dby > dbx * day;
}

// Merge sort that stays within bounds whatever the order answers: the hole order compares edge
// directions, which is not transitive.
template <typename Before>
void MergeSort(Table<Node*>& items, Table<Node*>& merged, Before before)
{
    const std::size_t count = items.size();
    if (count < 2) {
        return;
    }
    merged.resize(count);
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t low = 0; low < count; low += 2 * width) {
            const std::size_t middle = std::min(low + width, count);
            const std::size_t high = std::min(low + 2 * width, count);
            std::size_t left = low;
            std::size_t right = middle;
            std::size_t out = low;
            while (left < middle && right < high) {
                merged[out++] = before(items[right], items[left]) ? items[right++] : items[left++];
            }
            while (left < middle) {
                merged[out++] = items[left++];
            }
            while (right < high) {
                merged[out++] = items[right++];
            }
        }
        items.swap(merged);
    }
}

}  // namespace

// What a triangulation needs besides its input and output, kept from call to call.
struct EarcutWorkspace::Parts {
    explicit Parts(std::pmr::memory_resource* resource)
        : memory(resource), pool(resource), chunks(resource), zIndex(resource), blockers(resource),
          holeQueue(resource), sortScratch(resource), pendingRings(resource)
    {
    }

    std::pmr::memory_resource* memory;
    NodePool pool;
    ChunkTable chunks;
    ZOrderIndex zIndex;
    BlockerList blockers;
    Table<Node*> holeQueue;
    Table<Node*> sortScratch;
    Table<Node*> pendingRings;
};

namespace {

// One triangulation: its nodes, chunk table and z-order index are used for the length of a call.
class Triangulator {
public:
    Triangulator(std::vector<std::uint32_t>& triangles, EarcutWorkspace::Parts& parts)
        : triangles_(triangles), parts_(parts), pool_(parts.pool), chunks_(parts.chunks), zIndex_(parts.zIndex),
          blockers_(parts.blockers)
    {
    }

    void Run(const EarcutRings& rings);

private:
    Node* CreateNode(std::uint32_t vertex, double x, double y);
    Node* InsertNode(std::uint32_t vertex, const EarcutPoint& point, Node* last);
    void RemoveNode(Node* p);
    Node* LinkContour(std::span<const EarcutPoint> contour, bool outer);
    Node* FilterPoints(Node* start, Node* end);

    Node* EliminateHoles(const EarcutRings& rings, Node* outer, std::size_t totalVertices);
    void AddChunks(Node* start, Node* stop, std::int32_t parent);
    Node* EliminateHole(Node* hole, Node* outer, bool walkingTheRing);
    Node* FindHoleBridge(Node* hole, Node* outer);
    Node* FindHoleBridgeWalkingTheRing(Node* hole, Node* outer);
    // The bridge search; visitNodes(mayHold, test) hands test the nodes in ring order until it
    // answers true (mayHold says which boxes of nodes may hold one that passes).
    template <typename VisitNodes>
    Node* FindHoleBridgeBy(Node* hole, Node* outer, const VisitNodes& visitNodes);
    template <typename MayHold, typename Test>
    bool WalkChunk(std::int32_t chunk, const MayHold& mayHold, const Test& test);
    Node* SplitPolygon(Node* a, Node* b);

    void ComputeBounds(Node* start);
    std::uint32_t GridX(double x) const;
    std::uint32_t GridY(double y) const;
    std::int32_t ZOrder(double x, double y) const;
    void IndexCurve(Node* start);
    void IndexByZOrder(Node* start);

    void CutEars(Node* start);
    void CutEarsOfRing(Node* ear, Table<Node*>& pending);
    bool IsEar(const Node* ear) const;
    bool IsEarListed(const Node* ear) const;
    bool IsEarHashed(const Node* ear) const;
    Node* CureLocalIntersections(Node* start);
    void SplitEarcut(Node* start, Table<Node*>& pending);
    bool IsValidDiagonal(const Node* a, const Node* b) const;
    static bool CrossesContour(const Node* a, const Node* b);

    void Emit(const Node* a, const Node* b, const Node* c);

    std::vector<std::uint32_t>& triangles_;
    EarcutWorkspace::Parts& parts_;
    NodePool& pool_;
    ChunkTable& chunks_;
    std::uint32_t vertexOffset_ = 0;
    bool hashing_ = false;
    bool bridging_ = false;
    bool pointsRemoved_ = false;
    double minX_ = 0;
    double minY_ = 0;
    double invSize_ = 0;
    // How the ear test finds the nodes of the ring being cut that may block an ear: walking the
    // ring when it is tiny, from a dense list of them when it is small or runs along x, from the
    // z-order index (with hashing) when it is larger.
    enum class RingIndex { None, Blockers, ZOrder };
    RingIndex ringIndex_ = RingIndex::None;
    ZOrderIndex& zIndex_;
    BlockerList& blockers_;
};

void Triangulator::Run(const EarcutRings& rings)
{
    const std::size_t ringCount = rings.Count();
    if (ringCount == 0) {
        return;
    }
    const std::size_t totalVertices = rings.points.size();
    if (totalVertices > kVertexMask) {
        return;  // vertex numbers would not fit their 31 bits
    }

    std::int64_t remaining = kHashingThreshold;
    std::size_t countedVertices = 0;
    for (std::size_t i = 0; i < ringCount; ++i) {
        if (remaining < 0) {
            break;
        }
        const std::size_t size = rings.Ring(i).size();
        remaining -= static_cast<std::int64_t>(size);
        countedVertices += size;
    }
    hashing_ = remaining < 0;
    // Room for every vertex plus the copies that bridges and splits make.
    pool_.Reset(std::max(kMinimumPoolBlock, countedVertices * 3 / 2));
    triangles_.reserve(3 * (totalVertices + 2 * ringCount));

    Node* outer = LinkContour(rings.Ring(0), true);
    if (outer == nullptr || outer->prev == outer->next) {
        return;
    }
    if (ringCount > 1) {
        outer = EliminateHoles(rings, outer, totalVertices);
    }
    if (hashing_) {
        ComputeBounds(outer);
    }
    CutEars(outer);
}

Node* Triangulator::CreateNode(std::uint32_t vertex, double x, double y)
{
    Node* node = pool_.Allocate();
    node->x = x;
    node->y = y;
    node->prev = nullptr;
    node->next = nullptr;
    node->z = 0;
    node->vertexWord = vertex & kVertexMask;
    node->slot = -1;
    node->blockedBy = -1;
    return node;
}

Node* Triangulator::InsertNode(std::uint32_t vertex, const EarcutPoint& point, Node* last)
{
    Node* node = CreateNode(vertex, point.u, point.v);
    if (last == nullptr) {
        node->prev = node;
        node->next = node;
    } else {
        node->next = last->next;
        node->prev = last;
        last->next->prev = node;
        last->next = node;
    }
    return node;
}

void Triangulator::RemoveNode(Node* p)
{
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (bridging_) {
        // The new edge p.prev -> p.next belongs to p.prev's chunk.
        chunks_.Grow(p->prev->z, p->next->x, p->next->y);
    }
    if (ringIndex_ == RingIndex::Blockers) {
        blockers_.Removed(p);
    } else if (ringIndex_ == RingIndex::ZOrder) {
        zIndex_.Removed(p);
    }
}

Node* Triangulator::LinkContour(std::span<const EarcutPoint> contour, bool outer)
{
    const std::size_t size = contour.size();
    double doubledArea = 0;
    for (std::size_t i = 0, prev = size - 1; i < size; prev = i++) {
        doubledArea += (contour[prev].u - contour[i].u) * (contour[i].v + contour[prev].v);
    }
    // The outer ring is linked counter-clockwise, holes clockwise.
    const bool inInputOrder = outer ? doubledArea > 0 : doubledArea <= 0;
    Node* last = nullptr;
    if (inInputOrder) {
        for (std::size_t i = 0; i < size; ++i) {
            last = InsertNode(vertexOffset_ + static_cast<std::uint32_t>(i), contour[i], last);
        }
    } else {
        for (std::size_t i = size; i-- > 0;) {
            last = InsertNode(vertexOffset_ + static_cast<std::uint32_t>(i), contour[i], last);
        }
    }
    if (last != nullptr && Equals(last, last->next)) {
        RemoveNode(last);
        last = last->next;
    }
    vertexOffset_ += static_cast<std::uint32_t>(size);
    return last;
}

Node* Triangulator::FilterPoints(Node* start, Node* end)
{
    Node* result = end != nullptr ? end : start;
    Node* p = start;
    for (;;) {
        Node* n = p->next;
        const bool removable =
            p != n && !p->IsSteiner() && (Equals(p, n) || Area(p->prev, p, n) == 0);
        if (removable) {
            if (end == nullptr || p == result) {
                result = p->prev;
            }
            pointsRemoved_ = true;
            RemoveNode(p);
            p = p->prev;  // its corner has changed: look at it again
            continue;
        }
        if (end != nullptr && p == result) {
            return result;
        }
        p = n;
        if (end == nullptr && p == result) {
            return result;
        }
    }
}

Node* Triangulator::EliminateHoles(const EarcutRings& rings, Node* outer, std::size_t totalVertices)
{
    Table<Node*>& queue = parts_.holeQueue;
    queue.clear();
    queue.reserve(rings.Count() - 1);
    for (std::size_t i = 1; i < rings.Count(); ++i) {
        Node* list = LinkContour(rings.Ring(i), false);
        if (list == nullptr) {
            continue;
        }
        if (list->next == list) {
            list->vertexWord |= kSteinerBit;
        }
        Node* leftmost = list;
        Node* p = list;
        do {
            if (p->x < leftmost->x || (p->x == leftmost->x && p->y < leftmost->y)) {
                leftmost = p;
            }
            p = p->next;
        } while (p != list);
        queue.push_back(leftmost);
    }
    MergeSort(queue, parts_.sortScratch, HoleBefore);

    const std::size_t holes = queue.size();
    if (holes == 1 && totalVertices <= kPlainBridgeVertices) {
        // One hole in a small ring: its bridge is found walking the ring, as the chunk walk
        // would meet its nodes (in ring order from the outer node), without the chunks.
        outer = EliminateHole(queue[0], outer, true);
        return FilterPoints(outer, nullptr);
    }
    double largest = 0;
    for (const EarcutPoint& point : rings.points) {
        largest = std::max({largest, std::abs(point.u), std::abs(point.v)});
    }
    chunks_.Reset((totalVertices + 2 * holes + 15) / 16 + holes + 2, 1e-9 * largest);
    AddChunks(outer, outer, -1);

    bridging_ = true;
    for (Node* hole : queue) {
        outer = EliminateHole(hole, outer, false);
    }
    bridging_ = false;
    return FilterPoints(outer, nullptr);
}

void Triangulator::AddChunks(Node* start, Node* stop, std::int32_t parent)
{
    const std::int32_t group = chunks_.Count();
    Node* p = start;
    do {
        const std::int32_t chunk = chunks_.Open(p, group, parent);
        Box box;
        int edges = 0;
        do {
            Node* q = p->next;
            p->z = chunk;
            box.Grow(p->x, p->y);
            box.Grow(q->x, q->y);
            p = q;
            ++edges;
        } while (edges < kEdgesPerChunk && p != stop);
        chunks_.Grow(chunk, box);
        chunks_.Close(chunk, p);
    } while (p != stop);
}

Node* Triangulator::EliminateHole(Node* hole, Node* outer, bool walkingTheRing)
{
    Node* bridge = walkingTheRing ? FindHoleBridgeWalkingTheRing(hole, outer) : FindHoleBridge(hole, outer);
    if (bridge == nullptr) {
        return outer;  // the hole is left out
    }
    // The hole's ring will hang off the span of the chunk the bridge node belongs to.
    const std::int32_t parent = bridge->z;
    Node* bridgeReverse = SplitPolygon(bridge, hole);
    if (!walkingTheRing) {
        // The edges from the bridge round the hole and back over the two copies.
        AddChunks(bridge, bridgeReverse->next->next, parent);
    }
    FilterPoints(bridgeReverse, bridgeReverse->next);
    return FilterPoints(bridge, bridge->next);
}

// Tests the nodes r (with their edges r, r.next) of one chunk in ring order, from its first node
// up to its end node. The rings hanging off the chunk are met on the way and their nodes tested
// like its own. Judged by mayHold when it is reached (on the widened boxes), a chunk of such a
// ring whose span cannot hold a node that passes is stepped over to its end node, and the nodes
// of any chunk whose own edges cannot hold one are passed without a test; neither changes the
// outcome.
template <typename MayHold, typename Test>
bool Triangulator::WalkChunk(std::int32_t chunk, const MayHold& mayHold, const Test& test)
{
    ChunkTable::Chunk& walked = chunks_[chunk];
    Node* r = LiveNode(walked.first);
    walked.first = r;
    Node* end = LiveNode(walked.end);
    walked.end = end;
    if (r == end && !walked.wholeRing) {
        return false;
    }
    const std::int32_t ownGroup = walked.group;
    std::int32_t current = chunk;  // the chunk of the nodes being met
    bool testing = true;           // whether that chunk's own edges may hold a node that passes
    // Guards against a ring the bookkeeping no longer describes; each node is met at most once.
    std::size_t stepsLeft = 2 * pool_.Allocated() + 2;
    do {
        if (r->z != current) {
            const ChunkTable::Chunk& reached = chunks_[r->z];
            // Chunks opened after the walked chunk's own are those of rings hanging off it.
            if (reached.group > ownGroup && !mayHold(reached.span)) {
                r = LiveNode(reached.end);
                continue;
            }
            current = r->z;
            testing = mayHold(reached.reach);
        }
        if (testing && test(r)) {
            return true;
        }
        r = r->next;
    } while (r != end && --stepsLeft > 0);
    return false;
}

Node* Triangulator::FindHoleBridge(Node* hole, Node* outer)
{
    return FindHoleBridgeBy(hole, outer, [this](const auto& mayHold, const auto& test) {
        chunks_.VisitInOrder(mayHold, [&](std::int32_t chunk) { return WalkChunk(chunk, mayHold, test); });
    });
}

// The chunk walk meets the nodes of a ring without holes in ring order from the node its
// chunks were opened at: walking the ring from there tests them in the same order.
Node* Triangulator::FindHoleBridgeWalkingTheRing(Node* hole, Node* outer)
{
    return FindHoleBridgeBy(hole, outer, [outer](const auto& /*mayHold*/, const auto& test) {
        Node* r = outer;
        do {
            if (test(r)) {
                return;
            }
            r = r->next;
        } while (r != outer);
    });
}

template <typename VisitNodes>
Node* Triangulator::FindHoleBridgeBy(Node* hole, Node* outer, const VisitNodes& visitNodes)
{
    if (Equals(hole, outer)) {
        return outer;
    }
    const double hx = hole->x;
    const double hy = hole->y;
    double qx = std::numeric_limits<double>::lowest();
    Node* m = nullptr;
    Node* answer = nullptr;

    // The nearest edge crossed by a ray from the hole point towards -x.
    const auto mayCross = [&](const Box& box) {
        return box.minY <= hy && hy <= box.maxY && box.minX <= hx && qx < box.maxX;
    };
    visitNodes(mayCross, [&](Node* r) {
        Node* n = r->next;
        if (Equals(hole, n)) {
            answer = n;
            return true;
        }
        if (r->y >= hy && hy >= n->y && n->y != r->y) {
            const double x = r->x + (hy - r->y) * (n->x - r->x) / (n->y - r->y);
            if (x <= hx && x > qx) {
                qx = x;
                m = r->x < n->x ? r : n;
                if (x == hx) {
                    answer = m;  // the hole point lies on the edge
                    return true;
                }
            }
        }
        return false;
    });
    if (answer != nullptr) {
        return answer;
    }
    if (m == nullptr) {
        return nullptr;
    }

    // Points inside the triangle (hole point, crossing, m) could hide m; among them take the one
    // closest in angle to the ray.
    const double mx = m->x;
    const double my = m->y;
    const double lowY = std::min(my, hy);
    const double highY = std::max(my, hy);
    const double ax = hy < my ? hx : qx;
    const double cx = hy < my ? qx : hx;
    double tanMin = std::numeric_limits<double>::max();
    const auto mayHide = [&](const Box& box) {
        return box.minX <= hx && box.maxX >= mx && box.maxY >= lowY && box.minY <= highY;
    };
    visitNodes(mayHide, [&](Node* r) {
        if (hx >= r->x && r->x >= mx && r->x != hx &&
            PointInTriangle(ax, hy, mx, my, cx, hy, r->x, r->y)) {
            const double tan = std::abs(hy - r->y) / (hx - r->x);
            const bool onRayEdge = r->y == hy && r->next->y == hy && r->next->x > hx;
            if ((LocallyInside(r, hole) || onRayEdge) &&
                (tan < tanMin ||
                 (tan == tanMin &&
                  (r->x > m->x || (r->x == m->x && SectorContainsSector(m, r)))))) {
                m = r;
                tanMin = tan;
            }
        }
        return false;
    });
    return m;
}

Node* Triangulator::SplitPolygon(Node* a, Node* b)
{
    Node* a2 = CreateNode(a->Vertex(), a->x, a->y);
    Node* b2 = CreateNode(b->Vertex(), b->x, b->y);
    Node* aNext = a->next;
    Node* bPrev = b->prev;

    a->next = b;
    b->prev = a;

    a2->next = aNext;
    aNext->prev = a2;

    b2->next = a2;
    a2->prev = b2;

    bPrev->next = b2;
    b2->prev = bPrev;

    return b2;
}

void Triangulator::ComputeBounds(Node* start)
{
    double minX = start->x;
    double minY = start->y;
    double maxX = start->x;
    double maxY = start->y;
    for (const Node* p = start->next; p != start; p = p->next) {
        minX = std::min(minX, p->x);
        minY = std::min(minY, p->y);
        maxX = std::max(maxX, p->x);
        maxY = std::max(maxY, p->y);
    }
    minX_ = minX;
    minY_ = minY;
    const double size = std::max(maxX - minX, maxY - minY);
    invSize_ = size != 0 ? kGridMaximum / size : 0;
}

std::uint32_t ToGrid(double scaled)
{
    // Finite input always lands in [0, 32767]; the clamp keeps a non-finite one defined.
    if (!(scaled >= 0)) {
        return 0;
    }
    if (scaled >= kGridMaximum) {
        return static_cast<std::uint32_t>(kGridMaximum);
    }
    return static_cast<std::uint32_t>(scaled);
}

std::uint32_t SpreadBits(std::uint32_t value)
{
    value = (value | (value << 8)) & 0x00FF00FFu;
    value = (value | (value << 4)) & 0x0F0F0F0Fu;
    value = (value | (value << 2)) & 0x33333333u;
    value = (value | (value << 1)) & 0x55555555u;
    return value;
}

std::uint32_t Triangulator::GridX(double x) const { return ToGrid((x - minX_) * invSize_); }

std::uint32_t Triangulator::GridY(double y) const { return ToGrid((y - minY_) * invSize_); }

std::int32_t Triangulator::ZOrder(double x, double y) const
{
    return static_cast<std::int32_t>(SpreadBits(GridX(x)) | (SpreadBits(GridY(y)) << 1));
}

// The smallest z-order key above `key` whose grid point lies in the grid box with corner keys
// minKey and maxKey, for a key outside that box (Tropf and Herzog's BIGMIN). Answers 0 when
// there is none.
std::uint32_t NextKeyInBox(std::uint32_t key, std::uint32_t minKey, std::uint32_t maxKey)
{
    std::uint32_t nextKey = 0;
    // Above the highest bit where the three keys differ there is nothing to do.
    const std::uint32_t differing = (key ^ minKey) | (key ^ maxKey);
    for (int bit = 31 - std::countl_zero(differing); bit >= 0; --bit) {
        const std::uint32_t mask = 1u << bit;
        // The lower bits of the same axis as `bit`.
        const std::uint32_t lowerOfAxis = (0x55555555u << (bit & 1)) & (mask - 1);
        const bool keyBit = (key & mask) != 0;
        const bool minBit = (minKey & mask) != 0;
        const bool maxBit = (maxKey & mask) != 0;
        if (!keyBit && !minBit && maxBit) {
            nextKey = (minKey & ~lowerOfAxis) | mask;
            maxKey = (maxKey | lowerOfAxis) & ~mask;
        } else if (!keyBit && minBit && maxBit) {
            return minKey;
        } else if (keyBit && !minBit && !maxBit) {
            return nextKey;
        } else if (keyBit && !minBit && maxBit) {
            minKey = (minKey & ~lowerOfAxis) | mask;
        } else if (minBit && !maxBit) {
            return 0;  // not a box
        }
    }
    return nextKey;
}

// The largest z-order key below `key` whose grid point lies in the grid box with corner keys
// minKey and maxKey, for a key outside that box (the mirror of NextKeyInBox). Answers
// 0xFFFFFFFF when there is none.
std::uint32_t PreviousKeyInBox(std::uint32_t key, std::uint32_t minKey, std::uint32_t maxKey)
{
    std::uint32_t previousKey = 0xFFFFFFFFu;
    const std::uint32_t differing = (key ^ minKey) | (key ^ maxKey);
    for (int bit = 31 - std::countl_zero(differing); bit >= 0; --bit) {
        const std::uint32_t mask = 1u << bit;
        const std::uint32_t lowerOfAxis = (0x55555555u << (bit & 1)) & (mask - 1);
        const bool keyBit = (key & mask) != 0;
        const bool minBit = (minKey & mask) != 0;
        const bool maxBit = (maxKey & mask) != 0;
        if (!keyBit && !minBit && maxBit) {
            maxKey = (maxKey | lowerOfAxis) & ~mask;
        } else if (!keyBit && minBit && maxBit) {
            return previousKey;
        } else if (keyBit && !minBit && !maxBit) {
            return maxKey;
        } else if (keyBit && !minBit && maxBit) {
            previousKey = (maxKey | lowerOfAxis) & ~mask;
            minKey = (minKey & ~lowerOfAxis) | mask;
        } else if (minBit && !maxBit) {
            return 0xFFFFFFFFu;
        }
    }
    return previousKey;
}

// Whether the ring from start has at most kRunningRingNodes nodes and its x turns back at most
// once per kNodesPerTurnOfX of them (steps along y alone do not count); nodes is the count walked.
bool RunsAlongX(const Node* start, std::size_t& nodes)
{
    std::size_t turns = 0;
    int direction = 0;
    const Node* p = start;
    nodes = 0;
    do {
        ++nodes;
        const double dx = p->next->x - p->x;
        const int step = (dx > 0) - (dx < 0);
        if (step != 0 && step != direction) {
            turns += direction != 0 ? 1 : 0;
            direction = step;
            if (turns * kNodesPerTurnOfX > kRunningRingNodes) {
                return false;  // too many turns for a ring of any size listed
            }
        }
        p = p->next;
    } while (p != start && nodes <= kRunningRingNodes);
    return nodes <= kRunningRingNodes && turns * kNodesPerTurnOfX <= nodes;
}

void Triangulator::IndexCurve(Node* start)
{
    // Each way answers every ear test the same; which is quickest depends on the ring's size and
    // shape.
    std::size_t nodes = 0;
    const Node* p = start;
    do {
        ++nodes;
        p = p->next;
    } while (p != start && (nodes <= kListedRingNodes || !hashing_));
    if (nodes <= kWalkedRingNodes) {
        ringIndex_ = RingIndex::None;
    } else if (nodes <= kListedRingNodes || !hashing_) {
        blockers_.Build(start, nodes, std::numeric_limits<std::size_t>::max());
        ringIndex_ = RingIndex::Blockers;
    } else if (RunsAlongX(start, nodes)) {
        blockers_.Build(start, nodes, kListStepsPerNode * nodes);
        ringIndex_ = RingIndex::Blockers;
    } else {
        IndexByZOrder(start);
    }
}

void Triangulator::IndexByZOrder(Node* start)
{
    zIndex_.Build(start, pool_.Allocated(), [this](const Node* q) { return ZOrder(q->x, q->y); });
    ringIndex_ = RingIndex::ZOrder;
}

void Triangulator::CutEars(Node* start)
{
    // Splitting hands two rings back; a work list instead of recursion keeps deep splitting off
    // the host's stack while cutting them in the same order.
    Table<Node*>& pending = parts_.pendingRings;
    pending.clear();
    pending.push_back(start);
    while (!pending.empty()) {
        Node* ring = pending.back();
        pending.pop_back();
        CutEarsOfRing(ring, pending);
    }
}

void Triangulator::CutEarsOfRing(Node* ear, Table<Node*>& pending)
{
    if (ear == nullptr) {
        return;
    }
    IndexCurve(ear);
    Node* stop = ear;
    bool cured = false;
    while (ear->prev != ear->next) {
        if (ringIndex_ == RingIndex::Blockers && blockers_.OverBudget()) {
            IndexByZOrder(ear);
        }
        Node* prev = ear->prev;
        Node* next = ear->next;
        if (Area(prev, ear, next) < 0 && (ringIndex_ == RingIndex::None       ? IsEar(ear)
                                          : ringIndex_ == RingIndex::Blockers ? IsEarListed(ear)
                                                                              : IsEarHashed(ear))) {
            Emit(prev, ear, next);
            RemoveNode(ear);
            ear = next;
            stop = next;
            continue;
        }
        ear = next;
        if (ear != stop) {
            continue;
        }
        // A whole round without an ear.
        pointsRemoved_ = false;
        ear = FilterPoints(ear, nullptr);
        if (pointsRemoved_) {
            stop = ear;
            continue;
        }
        if (cured) {
            SplitEarcut(ear, pending);
            return;
        }
        ear = CureLocalIntersections(ear);
        cured = true;
        stop = ear;
    }
}

bool Triangulator::IsEar(const Node* ear) const
{
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    const double x0 = std::min({a->x, b->x, c->x});
    const double y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x});
    const double y1 = std::max({a->y, b->y, c->y});
    for (const Node* p = c->next; p != a; p = p->next) {
        if (p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && !Equals(p, a) &&
            PointInTriangle(a, b, c, p) && Area(p->prev, p, p->next) >= 0) {
            return false;
        }
    }
    return true;
}

bool Triangulator::IsEarListed(const Node* ear) const
{
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    const double ax = a->x;
    const double ay = a->y;
    return !blockers_.AnyInBox(std::min({ax, b->x, c->x}), std::min({ay, b->y, c->y}), std::max({ax, b->x, c->x}),
                               std::max({ay, b->y, c->y}), [&](const Node* p) {
                                   return p != c && p != b && !Equals(p, a) && PointInTriangle(a, b, c, p) &&
                                          MayBlock(p);
                               });
}

bool Triangulator::IsEarHashed(const Node* ear) const
{
    if (zIndex_.NoBlockers()) {
        return true;
    }
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    const double x0 = std::min({a->x, b->x, c->x});
    const double y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x});
    const double y1 = std::max({a->y, b->y, c->y});

    // Every node of the ring in the box has its key in [minZ, maxZ]. Only the places of nodes
    // that can block (still in the ring, reflex or flat) are visited; b's own corner is convex.
    const std::uint32_t gridX0 = GridX(x0);
    const std::uint32_t gridY0 = GridY(y0);
    const std::uint32_t gridX1 = GridX(x1);
    const std::uint32_t gridY1 = GridY(y1);
    const std::uint32_t minZ = SpreadBits(gridX0) | (SpreadBits(gridY0) << 1);
    const std::uint32_t maxZ = SpreadBits(gridX1) | (SpreadBits(gridY1) << 1);
    const ZOrderIndex& index = zIndex_;
    const auto inBox = [&](std::size_t place) {
        const double x = index.X(place);
        const double y = index.Y(place);
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    // Each axis's bits keep their order within a key, so the key tells whether its grid point
    // lies in the grid box.
    constexpr std::uint32_t kBitsOfX = 0x55555555u;
    constexpr std::uint32_t kBitsOfY = 0xAAAAAAAAu;
    const auto keyInBox = [&](std::uint32_t key) {
        const std::uint32_t keyX = key & kBitsOfX;
        const std::uint32_t keyY = key & kBitsOfY;
        return keyX >= (minZ & kBitsOfX) && keyX <= (maxZ & kBitsOfX) && keyY >= (minZ & kBitsOfY) &&
               keyY <= (maxZ & kBitsOfY);
    };
    const auto blocks = [&](std::size_t place) {
        const Node* p = index.NodeAt(place);
        return p != c && p != b && !Equals(p, a) && PointInTriangle(a, b, c, p) &&
               Area(p->prev, p, p->next) >= 0;
    };
    constexpr std::size_t kNone = ZOrderIndex::kNone;
    // What blocked the ear last time, if it still can, is enough to say no again.
    if (b->blockedBy >= 0) {
        const auto last = static_cast<std::size_t>(b->blockedBy);
        if (index.IsBlocker(last) && inBox(last) && blocks(last)) {
            return false;
        }
    }
    // Outward from the ear's own place in both directions, as blockers tend to lie close by;
    // after a run of places outside the box, jump to the next key back inside it.
    const auto own = static_cast<std::size_t>(b->slot);
    std::size_t up = index.NextBlocker(own + 1);
    std::size_t down = own == 0 ? kNone : index.PreviousBlocker(own - 1);
    int upMisses = 0;
    int downMisses = 0;
    while (up != kNone || down != kNone) {
        if (up != kNone) {
            const std::uint32_t key = index.Key(up);
            if (key > maxZ) {
                up = kNone;
            } else if (inBox(up)) {
                if (blocks(up)) {
                    b->blockedBy = static_cast<std::int32_t>(up);
                    return false;
                }
                upMisses = 0;
                up = index.NextBlocker(up + 1);
            } else if (++upMisses < kStepsBeforeJump || keyInBox(key)) {
                up = index.NextBlocker(up + 1);
            } else {
                upMisses = 0;
                const std::uint32_t next = NextKeyInBox(key, minZ, maxZ);
                up = next <= key ? kNone  // no key of the box lies above
                                 : index.NextBlocker(index.FirstKeyFrom(up + 1, next));
            }
        }
        if (down != kNone) {
            const std::uint32_t key = index.Key(down);
            if (key < minZ) {
                down = kNone;
            } else if (inBox(down)) {
                if (blocks(down)) {
                    b->blockedBy = static_cast<std::int32_t>(down);
                    return false;
                }
                downMisses = 0;
                down = down == 0 ? kNone : index.PreviousBlocker(down - 1);
            } else if (++downMisses < kStepsBeforeJump || keyInBox(key)) {
                down = down == 0 ? kNone : index.PreviousBlocker(down - 1);
            } else {
                downMisses = 0;
                const std::uint32_t previous = PreviousKeyInBox(key, minZ, maxZ);
                down = previous >= key || down == 0
                           ? kNone  // no key of the box lies below
                           : index.PreviousBlocker(index.LastKeyFrom(down - 1, previous));
            }
        }
    }
    return true;
}

Node* Triangulator::CureLocalIntersections(Node* start)
{
    Node* p = start;
    bool cut = false;
    do {
        Node* a = p->prev;
        Node* b = p->next->next;
        if (Intersects(a, p, p->next, b, false) && LocallyInside(a, b) && LocallyInside(b, a)) {
            Emit(a, p, b);
            Node* pNext = p->next;
            RemoveNode(p);
            RemoveNode(pNext);
            p = start = b;
            cut = true;
        }
        p = p->next;
    } while (p != start);
    return cut ? FilterPoints(p, nullptr) : p;
}

void Triangulator::SplitEarcut(Node* start, Table<Node*>& pending)
{
    Node* a = start;
    do {
        for (Node* b = a->next->next; b != a->prev; b = b->next) {
            if (a->Vertex() != b->Vertex() && IsValidDiagonal(a, b)) {
                Node* c = SplitPolygon(a, b);
                a = FilterPoints(a, a->next);
                c = FilterPoints(c, c->next);
                // a's ring is cut first, then c's.
                pending.push_back(c);
                pending.push_back(a);
                return;
            }
        }
        a = a->next;
    } while (a != start);
}

bool Triangulator::IsValidDiagonal(const Node* a, const Node* b) const
{
    if (a->next->Vertex() == b->Vertex()) {
        return false;
    }
    const bool zeroLength = Equals(a, b) && Area(a->prev, a, a->next) > 0 &&
                            Area(b->prev, b, b->next) > 0;
    if (!zeroLength) {
        if (!LocallyInside(a, b) || !LocallyInside(b, a)) {
            return false;
        }
        // Would leave two sectors facing each other.
        if (Area(a->prev, a, b->prev) == 0 && Area(a, b->prev, b) == 0) {
            return false;
        }
    }
    return !CrossesContour(a, b) && (zeroLength || MiddleInside(a, b));
}

bool Triangulator::CrossesContour(const Node* a, const Node* b)
{
    const double minX = std::min(a->x, b->x);
    const double maxX = std::max(a->x, b->x);
    const double minY = std::min(a->y, b->y);
    const double maxY = std::max(a->y, b->y);
    const Node* p = a;
    do {
        const Node* n = p->next;
        const bool boxesOverlap = std::max(p->x, n->x) >= minX && std::min(p->x, n->x) <= maxX &&
                                  std::max(p->y, n->y) >= minY && std::min(p->y, n->y) <= maxY;
        if (boxesOverlap && p->Vertex() != a->Vertex() && n->Vertex() != a->Vertex() &&
            p->Vertex() != b->Vertex() && n->Vertex() != b->Vertex() &&
            Intersects(p, n, a, b, true)) {
            return true;
        }
        p = n;
    } while (p != a);
    return false;
}

void Triangulator::Emit(const Node* a, const Node* b, const Node* c)
{
    triangles_.push_back(a->Vertex());
    triangles_.push_back(b->Vertex());
    triangles_.push_back(c->Vertex());
}

}  // namespace

EarcutWorkspace::EarcutWorkspace() : parts_(std::make_unique<Parts>(HeapMemory::Instance())) {}

EarcutWorkspace::~EarcutWorkspace() = default;

namespace {

void Triangulate(const EarcutRings& rings, std::vector<std::uint32_t>& triangles, EarcutWorkspace::Parts& parts)
{
    triangles.clear();
    try {
        Triangulator triangulator(triangles, parts);
        triangulator.Run(rings);
    } catch (const std::exception&) {
        // Out of memory: keep the whole triangles cut so far.
        triangles.resize(triangles.size() - triangles.size() % 3);
    }
}

// The contours laid one after the other: a small polygon's in buffers on the stack.
void Triangulate(const std::vector<EarcutContour>& contours, std::vector<std::uint32_t>& triangles,
                 EarcutWorkspace::Parts& parts)
{
    triangles.clear();
    constexpr std::size_t kOwnPoints = 256;
    constexpr std::size_t kOwnRings = 16;
    std::size_t pointCount = 0;
    for (const EarcutContour& contour : contours) {
        pointCount += contour.size();
    }
    if (pointCount > kVertexMask) {
        return;  // vertex numbers would not fit their 31 bits
    }
    std::array<EarcutPoint, kOwnPoints> ownPoints;
    std::array<std::uint32_t, kOwnRings> ownEnds;
    Table<EarcutPoint> morePoints(parts.memory);
    Table<std::uint32_t> moreEnds(parts.memory);
    try {
        if (pointCount > kOwnPoints) {
            morePoints.resize(pointCount);
        }
        if (contours.size() > kOwnRings) {
            moreEnds.resize(contours.size());
        }
    } catch (const std::exception&) {
        return;  // no memory for the rings: nothing is cut
    }
    const std::span<EarcutPoint> points = pointCount > kOwnPoints ? std::span<EarcutPoint>(morePoints)
                                                                  : std::span<EarcutPoint>(ownPoints).first(pointCount);
    const std::span<std::uint32_t> ends = contours.size() > kOwnRings
                                              ? std::span<std::uint32_t>(moreEnds)
                                              : std::span<std::uint32_t>(ownEnds).first(contours.size());
    std::size_t end = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        std::copy(contours[i].begin(), contours[i].end(), points.begin() + static_cast<std::ptrdiff_t>(end));
        end += contours[i].size();
        ends[i] = static_cast<std::uint32_t>(end);
    }
    Triangulate(EarcutRings{points, ends}, triangles, parts);
}

}  // namespace

void Earcut(const EarcutRings& rings, std::vector<std::uint32_t>& triangles, EarcutWorkspace& workspace)
{
    Triangulate(rings, triangles, workspace.TheParts());
}

void Earcut(const std::vector<EarcutContour>& contours, std::vector<std::uint32_t>& triangles, EarcutWorkspace& workspace)
{
    Triangulate(contours, triangles, workspace.TheParts());
}

bool CutConvexQuad(std::span<const EarcutPoint> quad, std::vector<std::uint32_t>& triangles)
{
    if (quad.size() != 4) {
        return false;
    }
    // The ring as Earcut links it (counter-clockwise, starting from its last node r3) and the
    // same predicates on the same numbers: it cuts the ear r3, then the ear r0 of what is left.
    double doubledArea = 0;
    for (std::size_t i = 0, prev = 3; i < 4; prev = i++) {
        doubledArea += (quad[prev].u - quad[i].u) * (quad[i].v + quad[prev].v);
    }
    const bool inInputOrder = doubledArea > 0;
    std::uint32_t r[4];
    for (std::uint32_t i = 0; i < 4; ++i) {
        r[i] = inInputOrder ? i : 3 - i;
    }
    const auto area = [&quad](std::uint32_t p, std::uint32_t q, std::uint32_t s) {
        return (quad[q].v - quad[p].v) * (quad[s].u - quad[q].u) - (quad[q].u - quad[p].u) * (quad[s].v - quad[q].v);
    };
    // r3 is an ear when its corner is convex and r1, the one node left to test, cannot block it
    // (a convex corner never does); r0 then closes the last triangle when its corner is convex.
    if (!(area(r[2], r[3], r[0]) < 0 && area(r[0], r[1], r[2]) < 0 && area(r[2], r[0], r[1]) < 0)) {
        return false;
    }
    triangles.clear();
    triangles.insert(triangles.end(), {r[2], r[3], r[0], r[2], r[0], r[1]});
    return true;
}

std::vector<std::uint32_t> Earcut(const std::vector<EarcutContour>& contours)
{
    std::vector<std::uint32_t> triangles;
    std::size_t pointCount = 0;
    for (const EarcutContour& contour : contours) {
        pointCount += contour.size();
    }
    // The nodes (half as many again in reserve), a copy of the points and the z-order index take
    // about this much per point; holes add some, which the arena then takes in further blocks.
    constexpr std::size_t kArenaBytesPerPoint = 144;
    constexpr std::size_t kArenaBaseBytes = 4096;
    constexpr std::size_t kLargestArena = std::size_t{1} << 24;
    const std::size_t arenaBytes =
        std::bit_ceil(kArenaBaseBytes + kArenaBytesPerPoint * std::min(pointCount, kLargestArena));
    // The tables of a small polygon live in the parts themselves, on the stack; those of a huge
    // one are blocks the heap maps and unmaps one by one, one arena or many.
    if (pointCount <= kListedRingNodes || arenaBytes > kLargestArena) {
        EarcutWorkspace::Parts parts(HeapMemory::Instance());
        Triangulate(contours, triangles, parts);
        return triangles;
    }
    // Those in between come from one block taken at once, of one of a few sizes: a heap that
    // maps a large block afresh, or hands its free top back to the system, would fault in the
    // pages of each call anew, and it soon keeps one block of a size it has seen from call to
    // call, where the many blocks of the tables add up to a high-water mark of their own.
    // Its pages are touched only as far as the tables reach; the arena adds a little bookkeeping
    // of its own to the block it asks for.
    constexpr std::size_t kArenaBookkeeping = 256;
    std::pmr::monotonic_buffer_resource arena(arenaBytes - kArenaBookkeeping, HeapMemory::Instance());
    EarcutWorkspace::Parts parts(&arena);
    Triangulate(contours, triangles, parts);
    return triangles;
}

}  // namespace Ombravo
