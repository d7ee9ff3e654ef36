// A grid of square buckets over the plane for shapes that stand still. Each item is filed in
// every bucket its bounding box touches, so the items near a point or a box are found without
// looking at the others. An item whose box spans too many buckets (or is not finite) is kept in
// one list that every search goes through. Searches may meet an item more than once (it sits
// in several buckets): callers that need each item once tell repeats apart themselves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

template <class Item>
class SpatialHash {
 public:
  struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
  };
  // Where an item is filed; kept by the item's owner and handed back on every change.
  struct Span {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool filed = false;
    bool wide = false;  // in the list every search goes through
  };

  // The most buckets one item is filed in; a bigger item goes to the wide list.
  static constexpr std::int64_t kMaxBucketsPerItem = 64;

  explicit SpatialHash(float bucketSize) : bucketSize_(bucketSize) {}

  // Files the item under the box, or moves it there; nothing happens when it stays in the
  // same buckets.
  void Place(Item* item, Span& span, const Box& box) {
    Span next = SpanOf(box);
    if (span.filed && span.wide == next.wide && span.x0 == next.x0 && span.y0 == next.y0 &&
        span.x1 == next.x1 && span.y1 == next.y1)
      return;
    Remove(item, span);
    if (next.wide) {
      wide_.push_back(item);
    } else {
      for (int x = next.x0; x <= next.x1; ++x)
        for (int y = next.y0; y <= next.y1; ++y) buckets_[Key(x, y)].push_back(item);
    }
    next.filed = true;
    span = next;
    ++count_;
  }

  void Remove(Item* item, Span& span) {
    if (!span.filed) return;
    if (span.wide) {
      Erase(wide_, item);
    } else {
      for (int x = span.x0; x <= span.x1; ++x)
        for (int y = span.y0; y <= span.y1; ++y) {
          auto it = buckets_.find(Key(x, y));
          if (it == buckets_.end()) continue;
          Erase(it->second, item);
          if (it->second.empty()) buckets_.erase(it);
        }
    }
    span.filed = false;
    --count_;
  }

  // Calls visit(item) for every item filed in a bucket the box touches, and for the wide ones.
  template <class Visit>
  void ForEachNear(const Box& box, Visit&& visit) const {
    for (Item* item : wide_) visit(item);
    const Span s = SpanOf(box);
    const std::int64_t covered =
        s.wide ? -1 : std::int64_t{s.x1 - s.x0 + 1} * std::int64_t{s.y1 - s.y0 + 1};
    if (covered < 0 || covered > static_cast<std::int64_t>(buckets_.size())) {
      // A search wider than the filled buckets: going through them all is shorter.
      for (const auto& bucket : buckets_)
        for (Item* item : bucket.second) visit(item);
      return;
    }
    for (int x = s.x0; x <= s.x1; ++x)
      for (int y = s.y0; y <= s.y1; ++y) {
        auto it = buckets_.find(Key(x, y));
        if (it == buckets_.end()) continue;
        for (Item* item : it->second) visit(item);
      }
  }

  // How many items are filed.
  std::size_t size() const { return count_; }

 private:
  // Bucket indices are kept well inside int, so spans and their sizes never overflow.
  static constexpr double kMaxIndex = 1 << 29;

  Span SpanOf(const Box& box) const {
    Span s;
    const double lo[2] = {std::floor(box.minX / bucketSize_), std::floor(box.minY / bucketSize_)};
    const double hi[2] = {std::floor(box.maxX / bucketSize_), std::floor(box.maxY / bucketSize_)};
    for (int k = 0; k < 2; ++k)
      if (!(std::fabs(lo[k]) <= kMaxIndex) || !(std::fabs(hi[k]) <= kMaxIndex) || hi[k] < lo[k]) {
        s.wide = true;
        return s;
      }
    s.x0 = static_cast<int>(lo[0]);
    s.y0 = static_cast<int>(lo[1]);
    s.x1 = static_cast<int>(hi[0]);
    s.y1 = static_cast<int>(hi[1]);
    s.wide = std::int64_t{s.x1 - s.x0 + 1} * std::int64_t{s.y1 - s.y0 + 1} > kMaxBucketsPerItem;
    return s;
  }

  static std::uint64_t Key(int x, int y) {
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(y);
  }

  static void Erase(std::vector<Item*>& items, Item* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return;
    *it = items.back();
    items.pop_back();
  }

  float bucketSize_;
  std::unordered_map<std::uint64_t, std::vector<Item*>> buckets_;
  std::vector<Item*> wide_;
  std::size_t count_ = 0;
};

}  // namespace engine
