#include "cli/BatchQuoteRun.h"

#include "cli/BatchQuote.h"
#include "cli/Commands.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Text grown in place without being cleared first, written through a pointer: the quotes of a
// block go straight into it.
class BatchText {
  public:
    // Room for `size` more bytes at the end, to be kept with Keep.
    char* Room(std::size_t size) {
        if (capacity_ - size_ < size) {
            Grow(size_ + size);
        }
        return data_.get() + size_;
    }
    void Keep(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void Append(std::string_view text) {
        Keep(std::copy(text.begin(), text.end(), Room(text.size())));
    }
    void Clear() { size_ = 0; }
    std::string_view Text() const { return {data_.get(), size_}; }

  private:
    void Grow(std::size_t needed) {
        const std::size_t capacity = std::max(needed, capacity_ * 2);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) {
            std::memcpy(data.get(), data_.get(), size_);
        }
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

bool IsInputHeader(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line == BatchQuote::kInputHeader;
}

// Quotes whole lines, the first of them numbered `firstLine`, into `out`, and counts them; false
// when one of them is malformed. When the text starts the input, its first line may be the
// header, answered with the output's.
bool QuoteLines(std::string_view text, bool startsTheInput, long firstLine, RateRule rule,
                BatchText& out, long& lines) {
    bool allWellFormed = true;
    long lineNumber = firstLine;
    std::string unusual;
    const char* next = text.data();
    const char* const end = next + text.size();
    while (next != end) {
        const char* afterPlain = nullptr;
        if (char* written = BatchQuote::WritePlainQuote(
                {next, static_cast<std::size_t>(end - next)}, out.Room(BatchQuote::kPlainQuoteRoom),
                rule, afterPlain)) {
            out.Keep(written);
            next = afterPlain;
            ++lineNumber;
            continue;
        }
        const char* newline =
            static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
        const char* const lineEnd = newline == nullptr ? end : newline; // the last may have none
        const std::string_view line(next, static_cast<std::size_t>(lineEnd - next));
        next = newline == nullptr ? end : newline + 1;
        if (startsTheInput && line.data() == text.data() && IsInputHeader(line)) {
            out.Append(BatchQuote::kOutputHeader);
            out.Append("\n");
        } else {
            unusual.clear();
            allWellFormed &= BatchQuote::AppendQuoteLine(line, lineNumber, unusual, rule);
            out.Append(unusual);
        }
        ++lineNumber;
    }
    lines = lineNumber - firstLine;
    return allWellFormed;
}

// The batch in blocks of whole lines, taken from the input in turn by several quoters; each
// block is quoted by the one that took it, and the quotes are written in the input's order.
// While one quoter writes its block, the others quote theirs.
class BatchPipeline {
  public:
    explicit BatchPipeline(RateRule rule) : rule_(rule) {}

    // Quotes blocks until the input ends.
    void RunQuoter() {
        BatchText input;
        BatchText output;
        input.Room(kBlock);
        output.Room(2 * kBlock + kBlock / 4); // what a block of usual lines gives: no growing
        std::string_view block;
        long turn = 0;
        while (TakeBlock(input, block, turn)) {
            // The number of a later block's first line is known only once the blocks before it
            // have been quoted; until then its lines are numbered from 0 (see WriteInTurn).
            const bool first = turn == 0;
            output.Clear();
            long lines = 0;
            const bool wellFormed = QuoteLines(block, first, first ? 1 : 0, rule_, output, lines);
            WriteInTurn(turn, block, output, wellFormed, lines);
        }
    }

    bool AllWellFormed() const { return allWellFormed_; }

  private:
    static constexpr std::size_t kBlock = 256 << 10;

    // The next block of whole lines into `input` (the last one may end without a newline) and
    // its place in the output; false when the input has ended.
    bool TakeBlock(BatchText& input, std::string_view& block, long& turn) {
        const std::lock_guard lock(readMutex_);
        input.Clear();
        input.Append(partialLine_.Text());
        partialLine_.Clear();
        std::size_t wholeLines = 0;
        while (true) {
            if (ended_) {
                wholeLines = input.Text().size();
                break;
            }
            char* const room = input.Room(kBlock);
            const std::size_t read = std::fread(room, 1, kBlock, stdin);
            input.Keep(room + read);
            ended_ = read == 0;
            const std::size_t lastNewline = input.Text().rfind('\n');
            if (lastNewline != std::string_view::npos) {
                wholeLines = lastNewline + 1;
                break;
            }
        }
        if (wholeLines == 0) {
            return false;
        }
        partialLine_.Append(input.Text().substr(wholeLines));
        block = input.Text().substr(0, wholeLines);
        turn = nextTurn_++;
        return true;
    }

    // Writes a block's quotes once every block before it has been written. A malformed line is
    // named by its number: a later block that has one is quoted again, now that its first line's
    // number is known.
    void WriteInTurn(long turn, std::string_view block, BatchText& output, bool wellFormed,
                     long lines) {
        std::unique_lock lock(writeMutex_);
        turnChanged_.wait(lock, [&] { return writingTurn_ == turn; });
        if (!wellFormed && turn > 0) {
            output.Clear();
            QuoteLines(block, false, linesWritten_ + 1, rule_, output, lines);
        }
        std::fwrite(output.Text().data(), 1, output.Text().size(), stdout);
        linesWritten_ += lines;
        allWellFormed_ = allWellFormed_ && wellFormed;
        ++writingTurn_;
        turnChanged_.notify_all();
    }

    const RateRule rule_;

    std::mutex readMutex_;
    BatchText partialLine_; // the start of a line the last block did not end
    bool ended_ = false;
    long nextTurn_ = 0;

    std::mutex writeMutex_;
    std::condition_variable turnChanged_;
    long writingTurn_ = 0;
    long linesWritten_ = 0;
    bool allWellFormed_ = true;
};

} // namespace

int RunBatchQuote(RateRule rule) {
    BatchPipeline pipeline(rule);
    const unsigned quoters = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < quoters; ++i) {
        helpers.emplace_back([&pipeline] { pipeline.RunQuoter(); });
    }
    pipeline.RunQuoter();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    std::fflush(stdout);
    return pipeline.AllWellFormed() ? kExitOk : kExitFailed;
}
