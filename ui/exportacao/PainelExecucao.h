#pragma once

#include "StatusArquivo.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace qorva {
class TEvDateEdit;
class TEvGauge;
namespace db {
class Conexao;
}
}

namespace qorva::exportacao {

// The picture of a state in the status list and its legend.
QIcon iconeEstado(EstadoArquivo estado);

// A folder without its final separators; with one native separator.
QString semSeparadorFinal(const QString &pasta);
QString comSeparadorFinal(const QString &pasta);

// The status list with its legend, the file and run gauges and the status
// caption of an export window: what a run shows, alike in both exports.
class PainelExecucao {
public:
    struct Controles {
        QTreeWidget *lista = nullptr; // file, lines, date, size, path
        TEvGauge *parte = nullptr;    // the current file
        TEvGauge *todos = nullptr;    // the files of the run
        QLabel *legenda = nullptr;    // the status caption
        std::array<QLabel *, 4> imagens{}; // the legend's pictures, by state
        std::array<QLabel *, 4> textos{};  // the legend's texts, by state
    };

    PainelExecucao() = default;
    explicit PainelExecucao(const Controles &c);

    // A run starts: the list and the caption are emptied, the gauges at zero.
    void limpa();
    // The row of a file is added (and scrolled to) or brought up to date.
    void linhaStatus(int indice, const LinhaStatus &linha);
    // The current file's gauge, and its row's line column with the records
    // written so far; maximo 0 (total not known yet) leaves the gauge empty.
    void progressoArquivo(int posicao, int maximo);
    void progressoGeral(int posicao, int maximo);
    void mostraLegenda(const QString &texto);
    // The stop button was pressed: the caption says so at once (the run
    // stops once the current file is closed).
    void mostraParando();
    // The file of the current row when it was written and still exists.
    QString arquivoAtual() const;

private:
    Controles c_;
};

// Opens a written file in the text editor named by KVOL.INI (section QORVA,
// key BLOCO_NOTAS); without such an editor, with the desktop's own handler
// for the file (abreComSistema). Nothing happens without a file.
void abreNoEditor(const QString &arquivo,
                  const std::function<bool(const QString &programa, const QStringList &argumentos)> &executa,
                  const std::function<bool(const QString &arquivo)> &abreComSistema);
// The desktop's handler for a file.
bool abreComDesktop(const QString &arquivo);

// A period edit of an export window: a day its month does not have (31/02)
// is refused where it is typed, with the reason, instead of becoming the
// month's last day.
void RecusaDiaInexistente(TEvDateEdit *edit);

// A code picked in a search window and its name.
struct Escolha {
    QString codigo, nome;
};

// The search windows of entities and of entity groups, modal over pai;
// nothing when cancelled.
std::optional<Escolha> PesquisaEntidade(db::Conexao &db, QWidget *pai);
std::optional<Escolha> PesquisaGrupo(db::Conexao &db, QWidget *pai);

// The entity and group fields of an export window: a code edit and the label
// with its name. Leaving a code that does not exist empties the field and
// opens the search; a pick fills both.
class CampoEscopo {
public:
    enum class Tipo { Entidade, Grupo };

    CampoEscopo() = default;
    CampoEscopo(Tipo tipo, QLineEdit *codigo, QLabel *nome) : tipo_(tipo), codigo_(codigo), nome_(nome) {}

    // The search window's pick (nothing when cancelled) goes into the field.
    void aplica(const std::optional<Escolha> &escolha);
    // Leaving the code edit. pesquisa opens the search window.
    void sai(db::Conexao &db, const std::function<void()> &pesquisa);

private:
    Tipo tipo_ = Tipo::Entidade;
    QLineEdit *codigo_ = nullptr;
    QLabel *nome_ = nullptr;
};

} // namespace qorva::exportacao
