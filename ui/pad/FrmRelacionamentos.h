#pragma once

#include "Relacionamentos.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace qorva {

class Tdm;

namespace pad {
class ModeloRelacao;
class DelegadoRelacao;
} // namespace pad

// The background of a relationship grid's cell. linha: the row's position
// from 0; the typed column shows at once whether it is filled.
QColor CorCelulaRelacao(int linha, bool selecionada, bool colunaEditavel, const QString &valor);

// What the three relationship windows share: the title panel, the grid with
// its one typed column, the "only unfilled" check box, the reference list
// beside the grid, "&OK" (save) and "&Voltar" (close, dropping what was not
// saved).
class TFrmRelaciona : public QDialog {
    Q_OBJECT
public:
    ~TFrmRelaciona() override;

    pad::Relacionamento &dados() { return dados_; }

    QLabel *PnTitulo;
    QTableView *DBGrid1;
    QCheckBox *CheckVazios;
    QPushButton *BtnOK;
    QPushButton *BtnVoltar;

    virtual void FormShow() = 0;
    virtual void CheckVaziosClick() = 0;
    virtual void BtnOKClick();
    void BtnVoltarClick();

protected:
    TFrmRelaciona(Tdm &dm, pad::Relacionamento::Tipo tipo, const QString &titulo, const QString &painel,
                  QWidget *parent);
    void showEvent(QShowEvent *e) override;
    // The reference list beside the grid; largura: its share of the width
    // against the grid's 3.
    QPlainTextEdit *criaMemo(int largura = 2);
    // Hands a pending cell edit to the grid's data.
    void confirmaEdicao();
    // The grid shows the data as read again.
    void recarregado();

    db::Conexao &db_;
    pad::Relacionamento dados_;
    pad::ModeloRelacao *modelo_ = nullptr;
    pad::DelegadoRelacao *delegado_ = nullptr;

private:
    QHBoxLayout *meio_ = nullptr;
    bool mostrada_ = false;
};

// Each entity's budget unit (TABEMPRESA.TIPO_TCE4).
class TFrmRelacionaEntUniOrcam : public TFrmRelaciona {
    Q_OBJECT
public:
    explicit TFrmRelacionaEntUniOrcam(Tdm &dm, QWidget *parent = nullptr);

    QPlainTextEdit *memoRelaciona;

    void FormShow() override;
    void CheckVaziosClick() override;
};

// Each revenue record's budget unit (RECDIS.TIPO_TCE). An organ-level code is
// refused; a new unit may be given at once to every record of the entity.
class TFrmRelacionaRecUniOrcam : public TFrmRelaciona {
    Q_OBJECT
public:
    explicit TFrmRelacionaRecUniOrcam(Tdm &dm, QWidget *parent = nullptr);

    QPlainTextEdit *memoRelaciona;

    void FormShow() override;
    void CheckVaziosClick() override;
    void BtnOKClick() override;
    // After a new unit was typed in a row: offers to give it to every revenue
    // record of the row's entity.
    void CdsGridTIPO_TCEChange(int linha);
};

// Each budget unit's court identifier (TABUNIDADE.CODTCE), "01" to "12".
class TFrmRelacionaUniOrcam : public TFrmRelaciona {
    Q_OBJECT
public:
    explicit TFrmRelacionaUniOrcam(Tdm &dm, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;

    void FormShow() override;
    void CheckVaziosClick() override;
};

} // namespace qorva
