#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <vector>

#include "Veldrin/UI/Inspector/AttentionRingOverlay.h"
#include "Veldrin/UI/Inspector/CommandField.h"

namespace veldrin {
namespace {

TEST(AttentionRingOverlay, StandsSevenOutsideTheFieldWithoutMovingIt) {
    // The field fills a row of its own: the ring lies over the window, past the row's edges.
    QWidget window;
    window.resize(300, 100);
    auto* row = new QWidget(&window);
    row->setGeometry(30, 20, 140, 24);
    auto* field = new QLineEdit(row);
    field->setGeometry(10, 0, 120, 24);
    auto* ring = new AttentionRingOverlay(field);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(ring->parentWidget(), &window);
    EXPECT_EQ(ring->geometry(), QRect(33, 13, 134, 38));
    EXPECT_EQ(field->geometry(), QRect(10, 0, 120, 24));
    EXPECT_TRUE(ring->testAttribute(Qt::WA_TransparentForMouseEvents));

    // It follows the field, and the row the field is in.
    field->setGeometry(20, 0, 100, 24);
    EXPECT_EQ(ring->geometry(), QRect(43, 13, 114, 38));
    row->move(30, 40);
    EXPECT_EQ(ring->geometry(), QRect(43, 33, 114, 38));
    row->hide();
    EXPECT_FALSE(ring->isVisible());
}

TEST(AttentionRingOverlay, FadesInQuicklyAndOutSlowly) {
    QWidget row;
    auto* field = new QLineEdit(&row);
    auto* ring = new AttentionRingOverlay(field);
    auto* fade = ring->findChild<QVariantAnimation*>();
    ASSERT_NE(fade, nullptr);
    ring->setActive(true);
    EXPECT_EQ(fade->duration(), 250);
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::InOutQuad);
    fade->setCurrentTime(fade->duration());
    EXPECT_DOUBLE_EQ(ring->presence(), 1.0);
    ring->setActive(false);
    EXPECT_EQ(fade->duration(), 800);
    fade->setCurrentTime(fade->duration());
    EXPECT_DOUBLE_EQ(ring->presence(), 0.0);
}

TEST(CommandField, GrowsToThreeLinesAndKeepsTheTextAsTyped) {
    CommandField field("Run", "open -a Music");
    field.resize(300, 100);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    std::vector<std::string> edits;
    field.onEdit = [&edits](const std::string& text) { edits.push_back(text); };
    EXPECT_EQ(field.field()->placeholderText(), "open -a Music");
    EXPECT_EQ(field.field()->document()->defaultTextOption().alignment(), Qt::AlignRight);
    const int one = field.field()->height();

    field.field()->setFocus();
    QTest::keyClicks(field.field(), " say hi ");
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), " say hi ");
    EXPECT_EQ(field.field()->height(), one);

    field.setCommand("a\nb");
    const int two = field.field()->height();
    EXPECT_GT(two, one);
    field.setCommand("a\nb\nc");
    const int three = field.field()->height();
    EXPECT_GT(three, two);
    field.setCommand("a\nb\nc\nd\ne");
    EXPECT_EQ(field.field()->height(), three);    // more lines scroll
    EXPECT_EQ(field.command(), "a\nb\nc\nd\ne");  // nothing is cut
    EXPECT_EQ(edits.back(), " say hi ");          // shown, not edited by the user
}

}  // namespace
}  // namespace veldrin
