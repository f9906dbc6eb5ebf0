#pragma once

#include <QDialog>

class QLabel;

namespace qorva {

class TEvGauge;

// Borderless, half-transparent "please wait" window shown (not modally) while
// a report is computed. Its gauge shows only when the caller gave it a range
// (a maximum other than 1) before showing it.
class TfrmAguardeVista : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget *parent = nullptr);

    QLabel *imagem = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *Lmens1 = nullptr;
    TEvGauge *PROGRESS = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

// Makes the first connection of the current year run beside the message loop
// with the wait window shown: a slow or silent server leaves a window that
// paints, until the connection gives up.
void instalaEsperaConexao();

} // namespace qorva
