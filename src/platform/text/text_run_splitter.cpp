#include "platform/text/text_run_splitter.h"

#include <bit>
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/core/log.h"
#include "platform/text/unicode_properties.h"

namespace glimmer {

namespace {

using FaceMask = std::uint64_t;

struct Cluster {
  std::size_t begin = 0;
  std::size_t end = 0;
  FaceMask covering = 0;  // faces that have every visible code point of the cluster
  bool space = false;
  bool missing = false;
  hb_script_t script = HB_SCRIPT_COMMON;
};

struct Segment {
  std::size_t begin = 0;
  std::size_t end = 0;
  FaceMask covering = 0;
  int face = 0;
  bool space = false;
  bool missing = false;
};

int LowestFace(FaceMask mask) { return std::countr_zero(mask); }

void ReportMissing(char32_t cp) {
  static std::mutex mutex;
  static std::set<char32_t> reported;
  std::lock_guard<std::mutex> lock(mutex);
  if (reported.insert(cp).second) {
    Log::Warning("Text: no font of the chain has a glyph for U+", std::hex,
                 static_cast<std::uint32_t>(cp));
  }
}

// Han, kana and bopomofo draw alike and need no shaping of their own: one run for all of them.
hb_script_t ScriptGroup(hb_script_t script) {
  if (script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA ||
      script == HB_SCRIPT_BOPOMOFO) {
    return HB_SCRIPT_HAN;
  }
  return script;
}

}  // namespace

std::vector<TextRun> TextRunSplitter::Split(std::u32string_view text,
                                            const std::vector<const FontFace*>& chain) {
  std::vector<TextRun> runs;
  if (text.empty() || chain.empty()) return runs;
  const std::size_t faceCount = std::min(chain.size(), kMaxChainLength);
  const FaceMask allFaces = faceCount == 64 ? ~FaceMask{0} : ((FaceMask{1} << faceCount) - 1);
  const FaceMask lastFace = FaceMask{1} << (faceCount - 1);

  // Grapheme-like clusters with the faces that cover them and their own script.
  std::vector<Cluster> clusters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (clusters.empty() || !UnicodeProperties::ContinuesCluster(text[i - 1], text[i])) {
      Cluster cluster;
      cluster.begin = i;
      cluster.covering = allFaces;
      cluster.space = UnicodeProperties::IsBreakingSpace(text[i]);
      cluster.script = UnicodeProperties::Script(text[i]);
      clusters.push_back(cluster);
    }
    Cluster& cluster = clusters.back();
    cluster.end = i + 1;
    if (UnicodeProperties::IsDefaultIgnorable(text[i])) continue;
    FaceMask covering = 0;
    for (std::size_t f = 0; f < faceCount; ++f) {
      if ((cluster.covering & (FaceMask{1} << f)) != 0 && library_.Covers(*chain[f], text[i])) {
        covering |= FaceMask{1} << f;
      }
    }
    if (covering == 0) {
      ReportMissing(text[i]);
      cluster.missing = true;
      covering = lastFace;
    }
    cluster.covering = covering;
  }

  // Characters without a script of their own follow the text before them; leading ones follow
  // the first real script.
  hb_script_t current = HB_SCRIPT_COMMON;
  for (const Cluster& cluster : clusters) {
    if (UnicodeProperties::HasOwnScript(cluster.script)) {
      current = cluster.script;
      break;
    }
  }
  for (Cluster& cluster : clusters) {
    if (UnicodeProperties::HasOwnScript(cluster.script)) {
      current = cluster.script;
    } else {
      cluster.script = current;
    }
  }

  std::size_t scriptStart = 0;
  while (scriptStart < clusters.size()) {
    const hb_script_t script = clusters[scriptStart].script;
    std::size_t scriptEnd = scriptStart + 1;
    while (scriptEnd < clusters.size() &&
           ScriptGroup(clusters[scriptEnd].script) == ScriptGroup(script)) {
      ++scriptEnd;
    }

    // The whole stretch in one face if some face covers all of it; otherwise word by word,
    // each word as long a run as possible whose faces in common stay non-empty. Characters no
    // face has go to the last face either way.
    FaceMask common = allFaces;
    for (std::size_t c = scriptStart; c < scriptEnd; ++c) {
      if (!clusters[c].missing) common &= clusters[c].covering;
    }
    auto coveringOf = [&](const Cluster& cluster) {
      return common != 0 && !cluster.missing ? common : cluster.covering;
    };
    std::vector<Segment> segments;
    bool inWord = false;
    for (std::size_t c = scriptStart; c < scriptEnd; ++c) {
      const Cluster& cluster = clusters[c];
      const FaceMask covering = coveringOf(cluster);
      if (cluster.space) {
        segments.push_back({cluster.begin, cluster.end, covering, 0, true, cluster.missing});
        inWord = false;
        continue;
      }
      if (inWord && (segments.back().covering & covering) != 0) {
        Segment& segment = segments.back();
        segment.end = cluster.end;
        segment.covering &= covering;
        segment.missing = segment.missing || cluster.missing;
      } else {
        segments.push_back({cluster.begin, cluster.end, covering, 0, false, cluster.missing});
      }
      inWord = true;
    }
    for (Segment& segment : segments) segment.face = LowestFace(segment.covering);
    // A space keeps the face of the word before it, or else the one after it, when that face
    // has the space: a sentence in one face stays one run.
    for (std::size_t s = 0; s < segments.size(); ++s) {
      Segment& segment = segments[s];
      if (!segment.space) continue;
      if (s > 0 && (segment.covering & (FaceMask{1} << segments[s - 1].face)) != 0) {
        segment.face = segments[s - 1].face;
        continue;
      }
      for (std::size_t n = s + 1; n < segments.size(); ++n) {
        if (segments[n].space) continue;
        if ((segment.covering & (FaceMask{1} << segments[n].face)) != 0) {
          segment.face = segments[n].face;
        }
        break;
      }
    }

    const std::string tag = UnicodeProperties::HasOwnScript(script)
                                ? UnicodeProperties::ScriptTag(script)
                                : std::string();
    const std::size_t firstRun = runs.size();
    for (const Segment& segment : segments) {
      if (runs.size() > firstRun && runs.back().face == chain[segment.face]) {
        runs.back().end = segment.end;
        runs.back().missingGlyphs = runs.back().missingGlyphs || segment.missing;
        continue;
      }
      TextRun run;
      run.begin = segment.begin;
      run.end = segment.end;
      run.face = chain[segment.face];
      run.script = tag;
      run.missingGlyphs = segment.missing;
      runs.push_back(run);
    }
    scriptStart = scriptEnd;
  }

  // Text with no script at all (digits, punctuation) is shaped with the face's own script.
  for (TextRun& run : runs) {
    if (!run.script.empty()) continue;
    run.script = run.face->script.empty() ? UnicodeProperties::ScriptTag(HB_SCRIPT_COMMON)
                                          : run.face->script;
  }
  return runs;
}

}  // namespace glimmer
