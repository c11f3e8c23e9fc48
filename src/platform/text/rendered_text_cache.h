#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/text/rendered_text.h"
#include "platform/text/text_request.h"

namespace glimmer {

// Drawn labels by everything that decides their look, so an unchanged label costs a lookup per
// frame. Least recently used entries go first once either bound (entries, picture bytes) is
// passed. Entries are shared: a caller may keep one after it has been evicted.
class RenderedTextCache {
 public:
  RenderedTextCache(std::size_t maxEntries, std::size_t maxBytes)
      : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

  // Counts a hit or a miss.
  std::shared_ptr<const RenderedText> Find(const TextRequest& request);
  void Insert(const TextRequest& request, std::shared_ptr<const RenderedText> rendered);
  void Clear();
  // Whether an entry is there, without counting a hit or a miss or touching its age.
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }

  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Hits() const { return hits_; }
  std::size_t Misses() const { return misses_; }
  std::size_t Evictions() const { return evictions_; }

  static std::string KeyOf(const TextRequest& request);

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const RenderedText> rendered;
  };
  void EvictPastBounds();

  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::size_t hits_ = 0;
  std::size_t misses_ = 0;
  std::size_t evictions_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace glimmer
