// Restores arbitrary texts as the state of a small board. Besides not crashing, the reader must leave every piece
// whole, placed or loose, and a board whose own state it reads back.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/test_board.h"

namespace {

constexpr glm::ivec2 CELLS{4, 3};

[[noreturn]] void Report(const char* problem, const QString& state) {
    std::fprintf(stderr, "%s: %s\n", problem, qUtf8Printable(state));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    static TestBoard board;
    static TestBoard again;
    board.SetUp(CELLS);
    const QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
    board.JSONToState(text);
    if (!IsWhole(board)) Report("a broken board", text);

    const QString written = board.StateToJSON();
    again.SetUp(CELLS);
    if (!again.JSONToState(written) || !IsWhole(again)) Report("its own state is refused", written);
    if (again.PiecesPlaced() != board.PiecesPlaced()) Report("its own state places other pieces", written);
    return 0;
}
