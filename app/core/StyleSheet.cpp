#include "StyleSheet.h"

#include "BuildSettings.h"

QString StyleSheet::Make(const BuildSettings& b) {
    QString s;
    s += "Win {background: #000; border: 0px}";
    s += QString() + "WSide {background: " + b.sidebar + "}";
    s += QString() + "#SHead {background: " + b.accent + "}";
    s += "#SHead QLabel {color: #FFF; font-size: 17px; font-weight:bold}";
    s += "QToolTip {font-family: qxfont; font-size: 12px; background: #222; color: #FFF; padding: 2px}";
    s += QString() + "QLabel, QPushButton, QCheckBox, QRadioButton {color: " + b.text +
         "; font-family: qxfont; font-size: 14px; padding: 0; border: none; outline: none; margin: 0}";
    s += QString() + "QCheckBox::indicator {border: 2px solid " + b.text +
         "; border-radius: 3px; background-color: #EEE; width: 10px; height: 10px; margin-left: 2px}";
    s += QString() + "QCheckBox::indicator:checked {background-color: " + b.accent + "}";
    s += "QGroupBox {border: 0; padding: 0; margin: 0}";
    s += QString() + "QRadioButton::indicator {border: 2px solid " + b.text +
         "; border-radius: 7px; background-color: #FFF; width: 10px; height: 10px}";
    s += QString() + "QRadioButton::indicator::checked {background-color: " + b.accent + "}";
    s += QString() +
         "QLineEdit, QTextEdit, QTimeEdit {padding: 0px; font-family: qxfont; font-size: 14px; background: "
         "transparent; color: " +
         b.text + "; border: 1px solid #777; border-radius: 3px;}";
    s +=
        QString() + "QTimeEdit:focus, QLineEdit:focus, QTextEdit:focus {border: 1px solid " + b.accent + ";}";
    s += "QTimeEdit::up-arrow {image: url(:/img/arw_up.png)}";
    s += "QTimeEdit::down-arrow {image: url(:/img/arw_down.png)}";
    s += "#search QLineEdit {border-top: 0; border-right: 0; border-left: 0px; border-bottom: 1px solid "
         "#FFF; border-radius: 0; color: #FFF; padding-bottom: 5px}";
    s += "#search QLineEdit::focus {border-top: 0; border-right: 0; border-left: 0px; border-bottom: 1px "
         "solid #FFF; border-radius: 0;}";
    s += "QComboBox {font-size: 14px; padding: 4px; border: 1px solid #999; background: #FFF; color: #444}";
    s += "QComboBox:disabled {background: #CCC; color: #777}";
    s += "QComboBox::drop-down {width: 28px; height: 28px; border: 0}";
    s += "QComboBox::down-arrow {image: url(:/img/arrow_b.svg); width: 12px; height: 12px}";
    s += QString() + "QComboBox QAbstractItemView {selection-background-color: " + b.accent +
         "; selection-color: #FFF; border: 1px solid #999; background: #FFF; color: #444}";
    s += "QComboBox QAbstractItemView QScrollBar {background: #FFF}";
    s += "QComboBox QAbstractItemView QScrollBar::handle {background: #888}";
    s += "QScrollArea {background: transparent}";
    s += "QScrollArea > QWidget > QWidget {background: transparent}";
    s += "QScrollBar:horizontal {height: 2px; margin: 0}";
    s += "QScrollBar:vertical {width: 2px; margin: 0}";
    s += "QScrollBar::handle {background: #777}";
    s += "QScrollBar::add-line, QScrollBar::sub-line {border: 0; height: 0}";
    s += "QScrollBar::up-arrow, QScrollBar::down-arrow {border: 0; width: 0; height: 0}";
    s += "QScrollBar::add-page, QScrollBar::sub-page {background: none}";
    s += "QTextBrowser {background: #FFF; color: #000; border: 0; padding-top: 10px}";
    s += "QTextBrowser:focus {border: 0}";
    s += QString() + "QTextBrowser QScrollBar::handle {background: " + b.accent + "}";
    s += "QSlider {height: 12px}";
    s += "QSlider::groove:horizontal {background: #777; height: 2px}";
    s += QString() +
         "QSlider::handle {width: 0; height: 0; margin-top: -5px; margin-bottom: -5px; border-radius: 6px; "
         "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 " +
         b.handleStart + ", stop:1 " + b.handleEnd + ")}";
    s += "QSlider::handle:hover {width: 12px; height: 12px}";
    s += "QDialog {background-color: #222}";
    s += "QDialog > #head {padding: 7px; border-bottom: 1px solid #000; background: #222}";
    s += "QDialog > #btns {background: #000; padding-top: 1px;}";
    s += "QDialog > #btns QPushButton {color: #FFF; padding: 7px 0 10px; background: #222;}";
    s += "QDialog > #btns QPushButton::disabled {color: #AAA}";
    s += "QListWidget {border: none; show-decoration-selected: 0; outline: 0; font-family: qxfont; "
         "font-size: 15px; color: #FFF; background: transparent}";
    s += "QListWidget:item {border: none; outline: none; height: 35px; padding-left: 7px}";
    s += QString() + "QListWidget:item:selected {background: " + b.accent + "}";
    s += "QMenu {background-color: #222; padding: 1px}";
    s += "QMenu QFrame {background-color: #222}";
    s += "QMenu QLabel {color: #FFF; padding: 4px 50px 6px 5px; font-family: qxfont}";
    s += QString() + "QMenu QLabel:hover {background: " + b.accent + "}";
    s += "QMenu::item {color: #FFF; padding: 4px 50px 6px 5px; font-family: qxfont}";
    s += QString() + "QMenu::item:selected {background: " + b.accent + "}";
    s += "QSizeGrip {image: url(:/img/grip.svg); width: 16px; height: 16px}";
    s += "MError {background: rgba(0, 0, 0, 80%)}";
    s += "MError #Foot {border-radius: 5px; background: #DDD}";
    s += "MError #Btns {border-radius: 5px; background: #000}";
    s += "MError QPushButton {padding-top: 3px; padding-bottom: 5px; background: #DDD; color: #000; "
         "font-size: 13px}";
    s += "MLoad {background: rgba(0, 0, 0, 80%)}";
    s += "MLoad QPushButton {padding-top: 3px; padding-bottom: 5px; background: #DDD; color: #000; "
         "font-size: 13px; border-radius: 5px}";
    s += "#Body {background: #000}";
    s += QString() + "#submit {border-radius:5px; background: " + b.submit + "}";
    s += "#submit QLabel {font-weight: bold; color: #FFF}";
    s += QString() + "#reset {background: " + b.warning +
         "; font-weight: bold; color: #FFF; border-radius: 5px; padding-top: 3px; padding-bottom: 6px; "
         "margin-top:15px}";
    s += QString() + "#error {color: " + b.warning + "}";
    s += "#main QLabel {color: #FFF}";
    s += QString() +
         "#sect {border-bottom: 1px solid #777; font-size: 16px; font-weight:bold; margin-bottom: 5px; "
         "color: " +
         b.heading + "}";
    s += QString() + "#name {font-size: 14px; color: " + b.heading + "}";
    s += QString() + "#time {font-size: 11px; color: " + b.text + "}";
    s += QString() + "#desc {font-size: 13px; color: " + b.text + "}";
    s += "#course #name {font-size: 14px; font-weight: bold;}";
    s += QString() + "#pub {font-size: 13px; font-weight:bold; color: " + b.text + "}";
    s += QString() + "#size {font-size: 13px; font-weight:bold; color: " + b.text + "}";
    s += "WSegment > #head > #name {font-size: 15px; font-weight: bold}";
    return s;
}
