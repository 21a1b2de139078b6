#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QStackedLayout;
class QTimer;
class FilledButton;

// The page shown while the app starts: a spinner with the progress text, or,
// after a failure, the error view with the failure's text and a retry button.
class StartupPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 420;

  explicit StartupPage(QWidget* parent = nullptr);

  // The start-up step that failed, named in the error view's heading.
  enum class FailedStep { settings, database, catalog };

  void showStatus(const QString& text);
  void showError(const QString& failure, FailedStep step = FailedStep::database);
  bool isShowingError() const;

  QLabel* statusLabel() const { return status_; }
  // The error view's parts: null until the first failure builds it.
  QLabel* errorHeading() const { return heading_; }
  QLabel* errorLabel() const { return error_; }
  FilledButton* retryButton() const { return retry_; }

  // Lays the page out and paints it now, so a text is on screen before a
  // long synchronous step runs.
  void paintNow();
  // Runs `next` from the event loop once the page is on screen: soon when it
  // has been painted or is not shown at all, else after its first paint, or
  // after kFirstPaintWaitMs if the window system has not asked for one by then
  // (a window started minimised is never exposed). Replaces a `next` still
  // waiting.
  void afterFirstPaint(std::function<void()> next);
  static constexpr int kFirstPaintWaitMs = 300;

 signals:
  void retryRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyTheme();
  void buildErrorView();
  void runAfterFirstPaint();
  bool painted_ = false;
  QTimer* firstPaintWait_;
  std::function<void()> afterFirstPaint_;
  QStackedLayout* views_;
  QWidget* loadingView_;
  QLabel* status_;
  QWidget* errorView_ = nullptr;
  QLabel* errorIcon_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* error_ = nullptr;
  FilledButton* retry_ = nullptr;
};
