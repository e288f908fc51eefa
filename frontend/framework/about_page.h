#pragma once
// The About page: program title, version, copyright line and legal notice.

#include "frontend/framework/zunf_panel.h"

class QLabel;

namespace korva::front {

struct TLangStrings;

class TAboutPage : public TZUNFPanel {
  Q_OBJECT

 public:
  explicit TAboutPage(QWidget* parent = nullptr);

  // version: four dotted numbers; year fills the copyright line.
  void ApplyTexts(const TLangStrings& strings, const QString& title, const QString& version,
                  int year);

  QLabel* labTitle;
  QLabel* labVersionPrompt;
  QLabel* labVersion;
  QLabel* labCopyright;
  QLabel* labNotice;
};

}  // namespace korva::front
