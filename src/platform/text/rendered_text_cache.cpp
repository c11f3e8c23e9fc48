/*
 * Keeps drawn labels in a list ordered by last use, with an index from a request's byte key to its
 * place in the list. Find moves a hit to the front, Insert adds there, and eviction takes from the
 * back until both bounds hold. List, index and byte total must change together.
 */
#include "platform/text/rendered_text_cache.h"

#include <cstring>

namespace glimmer {

namespace {

// Takes the value's raw bytes, so it suits only trivially copyable types without padding, which
// could differ between equal values.
template <typename Value>
void AppendBytes(std::string& key, const Value& value) {
  char bytes[sizeof(Value)];
  std::memcpy(bytes, &value, sizeof(Value));
  key.append(bytes, sizeof(Value));
}

}  // namespace

std::string RenderedTextCache::KeyOf(const TextRequest& request) {
  std::string key;
  key.reserve(request.text.size() + request.font.size() + 64);
  // Lengths first, so that no text/font split can collide with another.
  AppendBytes(key, request.text.size());
  key += request.text;
  AppendBytes(key, request.font.size());
  key += request.font;
  AppendBytes(key, request.pixelSize);
  AppendBytes(key, request.color);
  AppendBytes(key, request.boxWidth);
  AppendBytes(key, request.boxHeight);
  AppendBytes(key, request.horizontal);
  AppendBytes(key, request.vertical);
  AppendBytes(key, request.wrap);
  AppendBytes(key, request.bestFit);
  AppendBytes(key, request.minPixelSize);
  AppendBytes(key, request.lineSpacing);
  AppendBytes(key, request.padding);
  AppendBytes(key, request.rightToLeftVisual);
  AppendBytes(key, request.cropToInk);
  return key;
}

std::shared_ptr<const RenderedText> RenderedTextCache::Find(const TextRequest& request) {
  auto found = index_.find(KeyOf(request));
  if (found == index_.end()) {
    ++misses_;
    return nullptr;
  }
  ++hits_;
  // Splicing relinks the node in place, so the iterator held by the index stays valid.
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->rendered;
}

void RenderedTextCache::Insert(const TextRequest& request,
                               std::shared_ptr<const RenderedText> rendered) {
  // A picture larger than the whole byte bound would push out every entry and then itself.
  if (!rendered || maxEntries_ == 0 || rendered->Bytes() > maxBytes_) return;
  std::string key = KeyOf(request);
  if (auto found = index_.find(key); found != index_.end()) {
    bytes_ -= found->second->rendered->Bytes();
    entries_.erase(found->second);
    index_.erase(found);
  }
  bytes_ += rendered->Bytes();
  entries_.push_front(Entry{key, std::move(rendered)});
  index_.emplace(std::move(key), entries_.begin());
  EvictPastBounds();
}

void RenderedTextCache::EvictPastBounds() {
  while (!entries_.empty() && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    // With a bound of 100 bytes, adding 50 to entries of 30 and 40 (the oldest) makes 120;
    // dropping the 40 leaves 80. The index entry goes first, as its key is read from the list
    // node.
    bytes_ -= entries_.back().rendered->Bytes();
    index_.erase(entries_.back().key);
    entries_.pop_back();
    ++evictions_;
  }
}

// The hit, miss and eviction counts carry on.
void RenderedTextCache::Clear() {
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace glimmer
