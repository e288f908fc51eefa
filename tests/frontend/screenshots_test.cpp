// Renders every page and the result window to PNG files in the build tree, so
// the look can be checked by eye: <build>/screenshots/*.png.
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "frontend/framework/drag_edit.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/product/msg_form.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

class Screenshots : public FrontWindowTest {
 protected:
  static QString Target(const char* name) {
    return QDir(QStringLiteral(KORVA_SCREENSHOT_DIR)).filePath(QString::fromLatin1(name));
  }
};

TEST_F(Screenshots, RenderEveryPageAndTheResultWindow) {
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR)));
  auto form = MakeForm();
  form->show();
  form->RepairPage()->txtSrcFile->setText(WriteDamagedRide("morning_ride.fit", 400));
  bool resultSaved = false;
  TResultWindowCloser closer(*form, [&](TMsgForm& window) {
    resultSaved = window.grab().save(Target("result_window.png"));
  });
  form->RepairPage()->btnRepair->click();
  EXPECT_TRUE(resultSaved);

  EXPECT_TRUE(form->grab().save(Target("page_repair.png")));
  form->Header()->btnBatchRepairTab->click();
  EXPECT_TRUE(form->grab().save(Target("page_batch_repair.png")));
  form->Header()->btnOptionsTab->click();
  EXPECT_TRUE(form->grab().save(Target("page_options.png")));
  form->OptionsPage()->btnAdvOptionsSubTab->click();
  EXPECT_TRUE(form->grab().save(Target("page_advanced_options.png")));
  form->Header()->btnAboutTab->click();
  EXPECT_TRUE(form->grab().save(Target("page_about.png")));
}

}  // namespace
}  // namespace korva::front::test
