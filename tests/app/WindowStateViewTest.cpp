/*
 * Checks the main window's state over a real session, step by step on one model: which report
 * groups start open, when the report value appears, that comparing opens only for an item that can
 * be compared, and that closing the sheet clears the session's report.
 */
#include "SessionFixture.h"
#include "WindowState.h"

// The main window's own state over a real session.
class AWindowState : public SessionTest {};

TEST_F(AWindowState, opensTheSmallerGroupFirstAndBothGroupsOfANewReport) {
  auto model = makeModel(environment(realCjxl()));
  WindowState window(*model);
  EXPECT_EQ(window.expandedSections(), QStringList{"Mais pequenas"});
  EXPECT_FALSE(window.reportValue().isValid());

  writeJpegPhoto(m_dir / "a.jpg", 300, 200);
  writeFile(m_dir / "b.jpg", "unreadable");
  // One readable and one unreadable file, so the report holds a failed item and its group opens
  // beside the one expanded from the start.
  model->addPaths({q(m_dir / "a.jpg"), q(m_dir / "b.jpg")});
  ASSERT_TRUE(waitForReport(*model));
  EXPECT_EQ(window.expandedSections(), (QStringList{"Mais pequenas", "Com erro"}));
  EXPECT_TRUE(window.reportValue().canConvert<SessionReport>());

  window.openCompare(model->items().at(1));  // failed: nothing to compare
  EXPECT_FALSE(window.compare());
  window.openCompare(model->items().at(0));
  ASSERT_TRUE(window.compare());
  window.setCompare(nullptr);
  EXPECT_FALSE(window.compare());

  window.setReportValue(QVariant());  // the sheet closes
  EXPECT_FALSE(model->sessionEnd().report());
}
