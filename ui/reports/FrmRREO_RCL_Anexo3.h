#pragma once

#include "AnexoRcl.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qorva {

class Tdm;

// "ANEXO I - RECEITA CORRENTE LÍQUIDA": computes the current net revenue of
// the chosen month in the court's layout, stores it and prints "MODELO 1".
// Opened modally from the annex list.
class TFrmRREO_RCL_Anexo3 : public QDialog {
    Q_OBJECT
public:
    TFrmRREO_RCL_Anexo3(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt, QString pastaPrograma,
                        QWidget *parent = nullptr);
    TFrmRREO_RCL_Anexo3(Tdm &dm, QWidget *parent = nullptr);

    QLabel *pnlTitulo = nullptr;
    QGroupBox *grpMes = nullptr;
    QComboBox *combomes = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;

    // One run: compute, store, print; nothing when no month is chosen or the
    // engine refused or failed.
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();

    db::Conexao &conexao_;
    rcl::ConexaoAnterior conexaoAnt_;
    QString pastaPrograma_;
};

} // namespace qorva
