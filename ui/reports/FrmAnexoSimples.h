#pragma once

// The pieces the simple annex windows share: the entity with its picker and
// name lookup, the period whose blank dates mean the whole fiscal year, the
// annex list with its visited marks, and the run of one annex inside the
// wait window. A list window derives from TFrmAnexoSimples and adds its rows;
// a window without a list (a dialog with "Imprimir") uses the two panels and
// ExecutaAnexo on their own.

#include "AnexosConstitucionais.h"
#include "CabecalhoRelatorio.h"
#include "Relatorio.h"

#include <QGroupBox>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorva {

class Tdm;
class TEvDateEdit;
class TFrmPesquisaEmpresa;

namespace db {
class Conexao;
}

// Group "  Entidade Contábil  ": code, picker "..." and the entity's name.
class PainelEntidadeAnexo : public QGroupBox {
    Q_OBJECT
public:
    explicit PainelEntidadeAnexo(db::Conexao &db, QWidget *parent = nullptr);

    QLineEdit *edEmpresa = nullptr;
    QPushButton *btnEntidade = nullptr;
    QLabel *lblNome = nullptr;

    // The code as typed (blank: every entity).
    QString codigo() const;
    // The code as a number; none when blank or not a number (confereCodigo tells).
    std::optional<qint64> codigoNumerico() const;
    // Name, CNPJ and address of the entity found when the code was last left;
    // empty when none was found.
    const relatorios::EntidadeAnexo &entidade() const { return entidade_; }

    // Leaving the code: clears the name, then looks the code up; a code that
    // is not a whole number is refused with a warning and the focus goes
    // back to it; a code not registered opens the picker.
    void EdEmpresaExit();
    void BtnEntidadeClick();
    // Blank or a whole number; otherwise the warning and the focus back on
    // the code, and false.
    bool confereCodigo();
    // The lookup of EdEmpresaExit without opening the picker, when the code
    // changed since it was last looked up (a click that leaves no focus).
    void atualizaEntidade();

    // Runs the picker; true on OK. Tests put their own.
    std::function<bool(TFrmPesquisaEmpresa &picker)> executaPesquisa;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool busca(bool abrePesquisa);

    db::Conexao &db_;
    relatorios::EntidadeAnexo entidade_;
    QString codigoBuscado_;
    bool buscando_ = false;
    bool recusado_ = false; // refused in the event under way
};

// Group "Período": "De:" and "Até:", blank when the window opens.
class PainelPeriodoAnexo : public QGroupBox {
    Q_OBJECT
public:
    explicit PainelPeriodoAnexo(QWidget *parent = nullptr);

    TEvDateEdit *dtIni = nullptr;
    TEvDateEdit *dtFim = nullptr;

    // The dates as typed; a blank field is a null date.
    QDate inicio() const;
    QDate fim() const;
    // The focus on the field a refused request names (kCampoInicio, kCampoFim).
    void focaCampo(int campo);
};

// The request of the two panels checked for fiscal year ano: a code that is
// not a number, a negative one, a date outside the year or a start after the
// end is refused with its warning and the focus on its field (nothing then).
// The entity's name is looked up again when its code changed.
std::optional<relatorios::ContextoAnexo> ContextoDosPaineis(db::Conexao &db, PainelEntidadeAnexo &entidade,
                                                            PainelPeriodoAnexo &periodo, int ano);

// Enter and Down move to the next control, Up to the previous one.
void MoveComSetas(QWidget *campo);

// Runs one annex with the wait window shown, freed also when it fails, then
// prints the report it answers (nothing when it answers none).
void ExecutaAnexo(QWidget *pai, const std::function<std::optional<relatorio::Relatorio>()> &calcula);

// A list window: entity, period and the list "LISTA DE ANEXOS"; a click on a
// row runs that row's annex and marks the row as visited.
class TFrmAnexoSimples : public QWidget {
    Q_OBJECT
public:
    // Computes the report of a row from the checked request of the panels.
    using Anexo = std::function<relatorio::Relatorio(const relatorios::ContextoAnexo &ctx)>;

    TFrmAnexoSimples(Tdm &dm, const QString &titulo, QWidget *parent = nullptr);

    PainelEntidadeAnexo *entidade = nullptr;
    PainelPeriodoAnexo *periodo = nullptr;
    QTreeWidget *ListView1 = nullptr;

    int ano() const { return ano_; }
    // The click handler, on the selected row (none: nothing runs).
    void ListView1Click();
    static bool marcado(const QTreeWidget *lista, int linha);

protected:
    void adicionaAnexo(const QString &texto, Anexo anexo);
    // The header of the report from the looked-up entity or the client record.
    void preencheCabecalho(relatorio::Relatorio &r, const relatorios::ContextoAnexo &ctx);
    // What the rows' runs use: the current exercise's database.
    relatorios::ServicosAnexo servicos() const;
    // Where the panels and the list sit; a derived window may move them.
    QWidget *conteudo() const { return conteudo_; }

    Tdm &dm_;

private:
    void clique(QTreeWidgetItem *item);

    int ano_ = 0;
    std::vector<Anexo> anexos_;
    QWidget *conteudo_ = nullptr;
};

} // namespace qorva
