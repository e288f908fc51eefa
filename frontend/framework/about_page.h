#pragma once
// The About page: program title, version, copyright line, the home-page and support links and
// the legal notice.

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
  // The addresses as the links show them (already localized); a click reports the shown text.
  void SetWebAddresses(const QString& homepage, const QString& supportCenter);

  QLabel* labTitle;
  QLabel* labVersionPrompt;
  QLabel* labVersion;
  QLabel* labCopyright;
  QLabel* labHomepagePrompt;
  QLabel* labHomepage;
  QLabel* labSupportCenterPrompt;
  QLabel* labSupportCenter;
  QLabel* labNotice;

 signals:
  // The owner opens the address (with its tracking tag) through the program's URL opener.
  void WebAddressClicked(const QString& url);
};

}  // namespace korva::front
