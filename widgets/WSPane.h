#pragma once

#include <QTimer>

#include "widgets/WPane.h"

class QLineEdit;
class WLoad;

// A sidebar screen with a search bar; the search runs 1500 ms after the last keystroke.
class WSPane : public WPane {
    Q_OBJECT
public:
    explicit WSPane(QWidget* parent = nullptr);

    // Receives the search text as typed; the empty text shows everything again.
    virtual void search(const QString& text);
    // Says under the head that the search found nothing.
    void SetNoResults(bool none);
    // Empties the field, shows the head row and hides the search bar.
    void ClearSearch();

    QLineEdit* Field() const { return field_; }
    QWidget* SearchBar() const { return bar_; }
    WLoad* SearchRing() const { return ring_; }
    QLabel* NoResults() const { return noResults_; }
    BButton* SearchButton() const { return open_; }
    BButton* CloseButton() const { return close_; }

    static constexpr int kDebounceMs = 1500;  // long enough that a search runs once per word

private:
    void RunSearch();

    QWidget* bar_;
    QLineEdit* field_;
    QTimer debounce_;
    WLoad* ring_;
    QLabel* noResults_;
    BButton* open_;
    BButton* close_;
};
