/*
 * Files opaque boxes under each band of pixel rows they touch, then cuts a queried box band by
 * band against the covers filed there. Whenever a limit is reached, less is cut away, so the
 * result may include hidden pixels but never lacks a visible one.
 */
#include "engine/render/CoverIndex.h"

#include <algorithm>

#include "engine/render/QuadPieces.h"

namespace stage {

namespace {

// Covers a band keeps, the latest first; past that a band is cut less, never wrongly.
constexpr size_t kMaxPerBand = 64;
// Parts a band's piece may break into before later covers stop cutting it.
constexpr size_t kMaxParts = 8;

}  // namespace

// Rounds down for negative rows too, where plain division would round towards zero. With bands of
// 32 rows, -1 and -32 give band -1, and -33 gives -2.
int CoverIndex::bandOf(int y) {
    const int b = QuadPieces::kBand;
    return y >= 0 ? y / b : -((-y + b - 1) / b);
}

void CoverIndex::clear() {
    // The bands stay in place, emptied, so their memory is reused and firstBand_ remains valid.
    for (std::vector<Box>& band : bands_) band.clear();
    count_ = 0;
}

void CoverIndex::add(const Box& cover) {
    if (cover.w <= 0 || cover.h <= 0) return;
    const int b0 = bandOf(cover.y), b1 = bandOf(cover.y + cover.h - 1);
    if (bands_.empty()) firstBand_ = b0;
    if (b0 < firstBand_) {
        // Index 0 must stand for firstBand_, so bands above it are inserted in front: from first
        // band 3 to 1 takes two.
        bands_.insert(bands_.begin(), static_cast<size_t>(firstBand_ - b0), {});
        firstBand_ = b0;
    }
    if (b1 - firstBand_ >= static_cast<int>(bands_.size()))
        bands_.resize(static_cast<size_t>(b1 - firstBand_ + 1));
    for (int b = b0; b <= b1; ++b) {
        std::vector<Box>& band = bands_[static_cast<size_t>(b - firstBand_)];
        if (band.size() < kMaxPerBand) band.push_back(cover);
    }
    ++count_;
}

void CoverIndex::visiblePart(const Box& box, std::vector<Box>& out) const {
    out.clear();
    if (box.w <= 0 || box.h <= 0) return;
    if (count_ == 0) {
        out.push_back(box);
        return;
    }
    const int band = QuadPieces::kBand;
    for (int b = bandOf(box.y); b <= bandOf(box.y + box.h - 1); ++b) {
        const int y0 = std::max(box.y, b * band), y1 = std::min(box.y + box.h, (b + 1) * band);
        parts_.assign(1, Box{box.x, y0, box.w, y1 - y0});
        const int k = b - firstBand_;
        if (k >= 0 && k < static_cast<int>(bands_.size()))
            for (const Box& c : bands_[static_cast<size_t>(k)]) {
                next_.clear();
                for (const Box& p : parts_) QuadPieces::subtract(p, c, next_);
                parts_.swap(next_);
                if (parts_.empty() || parts_.size() >= kMaxParts) break;
            }
        for (const Box& p : parts_) {
            // Joined to the part that ends where it begins, when they share columns.
            auto above = std::find_if(out.begin(), out.end(), [&](const Box& o) {
                return o.x == p.x && o.w == p.w && o.y + o.h == p.y;
            });
            if (above != out.end())
                above->h += p.h;
            else
                out.push_back(p);
        }
    }
}

}  // namespace stage
