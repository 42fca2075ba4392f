/*
 * Tests the render::show functions that copy plain control-state structs (TextBox, ComboBox,
 * OptionButton, CheckBox) into Qt widgets. Each test fills a struct, renders it and reads the
 * widget back. Signal spies show that rendering emits no change signals, so handlers on the
 * widgets cannot mistake a redraw for an operator edit. Table-driven cases cover length limits,
 * where the cursor is placed, and list indices outside the items.
 */
#include "gui/views/ControlRendering.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWidget>

namespace vz {
namespace {

TEST(ControlRendering, TextBoxShowsStateAndKeepsTheCursorUnlessTheTextChanges) {
  struct Case {
    render::NewTextCursor cursor;
    std::string text;
    int maxLength;
    int wantLimit;
    int wantCursor;
  };
  // maxLength 0 gives Qt's default limit of 32767. A stored text of 6 characters with maxLength 4
  // raises the limit to 6, so the text is not cut.
  const Case cases[] = {
      {render::NewTextCursor::End, "abcdef", 0, 32767, 6},
      {render::NewTextCursor::Start, "abcdef", 0, 32767, 0},
      {render::NewTextCursor::End, "abcdef", 10, 10, 6},
      {render::NewTextCursor::End, "abcdef", 4, 6, 6},  // a longer stored text is not cut
  };
  for (const Case& c : cases) {
    QWidget parent;
    // Owned by the per-case parent, so each case starts with a fresh widget.
    auto* edit = new QLineEdit(&parent);
    QSignalSpy changed(edit, &QLineEdit::textChanged);
    TextBox box;
    box.text = c.text;
    box.maxLength = c.maxLength;
    box.password = true;
    box.readOnly = true;
    box.toolTip = "tip";
    box.visible = false;
    render::show(edit, box, c.cursor);
    EXPECT_EQ(edit->text().toStdString(), c.text);
    EXPECT_EQ(edit->maxLength(), c.wantLimit);
    EXPECT_EQ(edit->cursorPosition(), c.wantCursor);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toolTip(), "tip");
    EXPECT_FALSE(edit->isVisibleTo(&parent));
    // The cursor is moved by hand, then the same text is rendered again to check it stays at 2.
    edit->setCursorPosition(2);
    render::show(edit, box, c.cursor);
    EXPECT_EQ(edit->cursorPosition(), 2) << "an unchanged text leaves the cursor alone";
    EXPECT_EQ(changed.count(), 0) << "rendering fires no handler";
  }
}

TEST(ControlRendering, ComboBoxFollowsItemsAndShowsAnUnlistedValueGrey) {
  struct Case {
    std::vector<std::string> items;
    int listIndex;
    std::string text;
    std::string wantCurrent, wantPlaceholder;
  };
  const Case cases[] = {
      {{"1", "2", "3"}, 1, "2", "2", ""},
      {{"1", "2", "3"}, -1, "20", "", "20"},
      {{"a", "b", "c"}, 2, "c", "c", ""},  // new items of the same count replace the old
      {{"a", "b"}, 5, "x", "", "x"},       // an index past the list chooses nothing
  };
  // One combo serves all cases, so each case renders over the previous case's items; the third
  // case checks that items of the same count are replaced.
  QWidget parent;
  auto* combo = new QComboBox(&parent);
  QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
  for (const Case& c : cases) {
    ComboBox list;
    list.items = c.items;
    list.listIndex = c.listIndex;
    list.text = c.text;
    render::show(combo, list);
    ASSERT_EQ(combo->count(), static_cast<int>(c.items.size()));
    for (int i = 0; i < combo->count(); ++i)
      EXPECT_EQ(combo->itemText(i).toStdString(), c.items[static_cast<size_t>(i)]);
    EXPECT_EQ(combo->currentText().toStdString(), c.wantCurrent);
    EXPECT_EQ(combo->placeholderText().toStdString(), c.wantPlaceholder);
  }
  // None of the four renders changed the current index through a signal, including those that
  // chose nothing.
  EXPECT_EQ(changed.count(), 0);
}

TEST(ControlRendering, ButtonsTakeTheirCheckedStateEvenWithNoChoice) {
  QWidget parent;
  auto* first = new QRadioButton(&parent);
  auto* second = new QRadioButton(&parent);
  OptionButton on{"On", true, true};
  OptionButton off{"Off", false, false};
  render::show(first, on);
  render::show(second, off);
  EXPECT_TRUE(first->isChecked());
  EXPECT_FALSE(second->isEnabled());
  // Rendering can clear an auto-exclusive radio button, which a click cannot do.
  on.checked = false;
  render::show(first, on);
  EXPECT_FALSE(first->isChecked()) << "an exclusive button can show no choice";
  EXPECT_TRUE(first->autoExclusive());

  // A check box whose caption stands on a label of its own.
  auto* box = new QCheckBox(&parent);
  auto* label = new QLabel(&parent);
  auto* plain = new QCheckBox(&parent);
  CheckBox state{"Whole year", true, true, false};
  // With a label given, the caption goes to the label and the box keeps no text. The hidden state
  // hides the label as well as the box.
  render::show(box, state, label);
  render::show(plain, state);
  EXPECT_EQ(label->text(), "Whole year");
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_EQ(plain->text(), "Whole year");
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(label->isVisibleTo(&parent));
  EXPECT_FALSE(box->isVisibleTo(&parent));
}

}  // namespace
}  // namespace vz
