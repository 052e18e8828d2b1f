/*
 * Runs small callables through failureOf, which gives nullopt when one returns and a message when
 * one throws, with std::bad_alloc getting wording of its own.
 */
#include "record/error.h"
#include "record/failure_text.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using vimtally::failureOf;

TEST(FailureText, AStepsFailureIsToldAsTheUserReadsIt) {
    EXPECT_EQ(failureOf([] {}), std::nullopt);
    EXPECT_EQ(failureOf([] { throw vimtally::Error("Integer overflow"); }), "Integer overflow");
    EXPECT_EQ(failureOf([] { throw std::bad_alloc(); }), "Out of memory");
    EXPECT_EQ(failureOf([] { throw std::length_error("vector"); }), "vector");
}

} // namespace
