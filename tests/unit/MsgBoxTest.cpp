/*
 * Checks that a message box is recorded as title and text joined by a bar, and returns the answer
 * set beforehand.
 */
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "platform/MsgBox.h"

TEST(MsgBox, AnswererSeesTheBoxAndChoosesTheButton) {
    testsupport::ClearBoxes();
    testsupport::SetNextAnswer(QMessageBox::No);
    auto answer = platform::MsgBox("Remove all?", QMessageBox::Yes | QMessageBox::No, "Title");
    EXPECT_EQ(answer, QMessageBox::No);
    ASSERT_EQ(testsupport::Boxes().size(), 1);
    EXPECT_EQ(testsupport::Boxes().front(), "Title|Remove all?");
    // Leaves Ok as the answer for later tests.
    testsupport::SetNextAnswer(QMessageBox::Ok);
}
