// QCOMPARE for checks inside a loop over many cases: a mismatch also names the
// case, since the compared expressions alone do not say which one failed.
#pragma once

#include <QDebug>
#include <QTest>

#define KORVA_COMPARE_CASE(actual, expected, context)                                 \
  do {                                                                                \
    if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) { \
      qWarning().noquote() << "in case:" << (context);                                \
      return;                                                                         \
    }                                                                                 \
  } while (false)

#define KORVA_VERIFY_CASE(condition, context)                                                \
  do {                                                                                       \
    if (!QTest::qVerify(static_cast<bool>(condition), #condition, "", __FILE__, __LINE__)) { \
      qWarning().noquote() << "in case:" << (context);                                       \
      return;                                                                                \
    }                                                                                        \
  } while (false)
