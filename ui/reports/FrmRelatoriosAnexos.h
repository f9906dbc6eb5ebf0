#pragma once

// The health, education and councillors' annex windows, opened from the
// group bar as MDI children.

#include "AnexoVereadores.h"
#include "FrmAnexoSimples.h"

#include <array>

class QTabWidget;

namespace qorva {

class TEvNumEdit;

// "Anexos - Saúde": annex III (ASPS).
class TFrmRelSaude : public TFrmAnexoSimples {
    Q_OBJECT
public:
    explicit TFrmRelSaude(Tdm &dm, QWidget *parent = nullptr);
};

// "Anexos - Ensino": annexes I (MDE+FUNDEB) and II (FUNDEB).
class TFrmRelEnsino : public TFrmAnexoSimples {
    Q_OBJECT
public:
    explicit TFrmRelEnsino(Tdm &dm, QWidget *parent = nullptr);

    // The previous year's database, or nullptr when it does not open; probed
    // without a word to the user. Tests put their own.
    std::function<db::Conexao *()> conexaoAnterior;
};

// "Outros Anexos": annex V (councillors' pay limit) and its parameters,
// kept in section ANEXO_5 of the settings file: read when the window opens,
// written at every close.
class TFrmRelOutros : public TFrmAnexoSimples {
    Q_OBJECT
public:
    explicit TFrmRelOutros(Tdm &dm, QWidget *parent = nullptr, const QString &arquivoConfiguracao = {});

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabAnexos = nullptr;
    QWidget *tabParam = nullptr;
    QTabWidget *pgcParam = nullptr;
    QWidget *tabParamAnexoV = nullptr;
    TEvNumEdit *edtHabitantes = nullptr;
    std::array<TEvNumEdit *, relatorios::kMesesAnexo5> edtA{}; // edtJanA .. edt13A
    std::array<TEvNumEdit *, relatorios::kMesesAnexo5> edtC{}; // edtJanC .. edt13C

    const QString &arquivoConfiguracao() const { return arquivo_; }
    // What the fields hold, as the model takes it.
    relatorios::ParametrosVereadores parametrosVereadores() const;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void leConfiguracao();
    void gravaConfiguracao();

    QString arquivo_;
};

} // namespace qorva
