/*
 * Lets the user pick last year's trial-balance files, one list per period, checks them and has
 * BVMOVANT.TXT built from them. The lists themselves hold the chosen paths, and caminhos() reads
 * them whenever a step needs them. Choosing a file goes through ComboCaminhoChange, which
 * withdraws an earlier validation; BtnValidarClick then stores the scope in contexto_ and enables
 * BtnCriar, and BtnCriarClick does nothing without both. During the build the dialog is itself the
 * observer whose callbacks move the status line and the two gauges. FormShow returns everything to
 * the unvalidated start.
 */
#include "FrmBVMOVANT.h"

#include "Configuracao.h"
#include "EGauge.h"
#include "DestinoMensagens.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qorva {

namespace {

const char *const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
const char *const kNomes[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// i counts from 0 and is not checked, so callers keep it within 0 to 11. The names are decoded as
// UTF-8 because of the "ç" in "Março".
QString mes(int i) { return QString::fromUtf8(kMeses[i]); }

// The caption of list i (0 to 11) in a mode, before the previous exercise.
QString legendaLista(int i, bool mensal)
{
    const QString balVer = QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - ");
    const QString bverEnc = QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - ");
    // Only the last period names BVER_ENC.TXT. In bimonthly mode i = 5 gives "6º Bimestre de "
    // with that file, and i = 0 gives "1º Bimestre de " with BAL_VER.TXT; FormShow appends the
    // year.
    if (!mensal)
        return (i == 5 ? bverEnc : balVer) + QStringLiteral("%1º Bimestre de ").arg(i + 1);
    if (i < 2)
        return balVer + QStringLiteral("Mês ") + mes(i) + QStringLiteral(" de ");
    return (i == 11 ? bverEnc : balVer) + QStringLiteral("Mês de ") + mes(i) + QStringLiteral(" de ");
}

} // namespace

// Both the caption of the first entry and the marker ComboCaminhoChange compares with to know that
// the file dialog is wanted.
const QString TFrmBVMOVANT::kOutroDiretorio = QStringLiteral("Outro Diretório...");

// db is kept as a reference and must outlive the dialog.
TFrmBVMOVANT::TFrmBVMOVANT(db::Conexao &db, int exercicio,
                           std::function<std::optional<pad::ContextoBVMOVANT>()> escopo, QWidget *parent)
    : QDialog(parent), db_(db), exercicio_(exercicio), escopo_(std::move(escopo))
{
    setObjectName(QStringLiteral("FrmBVMOVANT"));
    // A title bar of its own: the window can be moved and closed as any other.
    setWindowTitle(QStringLiteral("Arquivo BVMOVANT.TXT"));
    // Derived from the exercise once and never changed afterwards. It has to be set before
    // FormShow runs at the end of the constructor, which chooses the visible lists by it.
    modo_ = pad::PerIncorpBalVer(exercicio_);

    auto *layout = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("4.4.5. Arquivo BVMOVANT.TXT "), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    PnTitulo->setFont(f);
    layout->addWidget(PnTitulo);

    MemoInformacao = new QPlainTextEdit(this);
    MemoInformacao->setObjectName(QStringLiteral("MemoInformacao"));
    MemoInformacao->setReadOnly(true);
    MemoInformacao->setPlainText(
        QStringLiteral("4.4.5 Arquivo BVMOVANT.TXT, este arquivo deverá conter informações referentes aos movimentos "
                       "bimestrais do período anterior.\n\nUtilize esta opção para construção do arquivo "
                       "BVMOVANT.txt, a partir das informações dos arquivos fornececidos por 4.3.8. Arquivo "
                       "BAL_VER.TXT e 4.3.9 - Arquivo \nBVER_ENC.TXT"));
    MemoInformacao->setFixedHeight(72);
    layout->addWidget(MemoInformacao);

    grupoCaminhos = new QGroupBox(QStringLiteral("Informe o caminho (4.3.8. Arquivo BAL_VER.TXT )"), this);
    auto *colunas = new QHBoxLayout(grupoCaminhos);
    QVBoxLayout *coluna[2] = {new QVBoxLayout, new QVBoxLayout};
    colunas->addLayout(coluna[0]);
    colunas->addLayout(coluna[1]);
    // All twelve lists are created in either mode, so the arrays never hold null after this loop;
    // FormShow hides the ones a bimonthly exercise does not use.
    for (int i = 0; i < 12; ++i) {
        auto *painel = new QWidget(grupoCaminhos);
        painel->setObjectName(QStringLiteral("pnlCam") + QLatin1String(kNomes[i]));
        auto *pl = new QVBoxLayout(painel);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(1);
        RzPanel[static_cast<std::size_t>(i)] = new QLabel(painel);
        RzPanel[static_cast<std::size_t>(i)]->setObjectName(QLatin1String(kNomes[i]) + QStringLiteral("RzPanel"));
        // The longest caption ("... BVER_ENC.TXT - Mês de Dezembro de 2020")
        // is wider than half of a 1024-pixel screen: it goes on over a line.
        RzPanel[static_cast<std::size_t>(i)]->setWordWrap(true);
        auto *combo = new QComboBox(painel);
        combo->setObjectName(QLatin1String(kNomes[i]) + QStringLiteral("ComboCaminho"));
        combo->setEditable(false);
        ComboCaminho[static_cast<std::size_t>(i)] = combo;
        pl->addWidget(RzPanel[static_cast<std::size_t>(i)]);
        pl->addWidget(combo);
        pnlCam[static_cast<std::size_t>(i)] = painel;
        // Lists 0 to 5 go to the left column and 6 to 11 to the right, so a bimonthly exercise
        // fills the left one only.
        coluna[i / 6]->addWidget(painel);
        // activated comes only from the user's choice, not from setCurrentIndex, so the index
        // changes made in FormShow and in the handler do not call it again. It also comes when the
        // current entry is picked once more, which lets "Outro Diretório..." be used repeatedly.
        // The handler counts months from 1.
        connect(combo, &QComboBox::activated, this, [this, i](int indice) { ComboCaminhoChange(i + 1, indice); });
    }
    coluna[0]->addStretch();
    coluna[1]->addStretch();
    layout->addWidget(grupoCaminhos, 1);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
    gParte = new TEvGauge(this);
    gParte->setObjectName(QStringLiteral("gParte"));
    gParte->setFixedHeight(16);
    GTodos = new TEvGauge(this);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    GTodos->setFixedHeight(16);
    layout->addWidget(gParte);
    layout->addWidget(GTodos);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnValidar = new QPushButton(QStringLiteral("&Validar"), this);
    BtnValidar->setObjectName(QStringLiteral("BtnValidar"));
    BtnCriar = new QPushButton(QStringLiteral("&Criar"), this);
    BtnCriar->setObjectName(QStringLiteral("BtnCriar"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton *b : {BtnValidar, BtnCriar, BtnFechar}) {
        // Buttons in a QDialog are auto-default otherwise, and Enter in a list could press one of
        // them.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(BtnValidar, &QPushButton::clicked, this, &TFrmBVMOVANT::BtnValidarClick);
    connect(BtnCriar, &QPushButton::clicked, this, &TFrmBVMOVANT::BtnCriarClick);
    // Esc closes through reject(), as "&Fechar" does.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    escolheArquivo = [](QWidget *pai, const QString &pasta) {
        return QFileDialog::getOpenFileName(pai, QString(), pasta,
                                            QStringLiteral("Arquivos de Incorporação (*.TXT *.txt)"), nullptr,
                                            QFileDialog::ReadOnly);
    };
    // Called here and not from showEvent, so hiding and showing the dialog again keeps the chosen
    // files.
    FormShow();
    // As wide as it always was, as high as the wrapped captions need.
    const int largura = 978;
    resize(largura, std::max(494, heightForWidth(largura)));
}

void TFrmBVMOVANT::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centres on the parent's top-level window. rect() starts at 0,0, so its centre is half the
    // dialog's size: with the parent's centre at 960,540 and a size of 978 x 494, the corner goes
    // to 472,294.
    if (QWidget *p = parentWidget())
        move(p->window()->geometry().center() - rect().center());
}

void TFrmBVMOVANT::FormShow()
{
    const bool mensal = pad::Mensal(modo_);
    const QString anterior = QString::number(exercicio_ - 1);
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        QComboBox *c = ComboCaminho[k];
        c->clear();
        c->addItem(kOutroDiretorio);
        // Adding the first item to an empty combo box makes it current. Without this line
        // caminhos() would return the "Outro Diretório..." caption as a path.
        c->setCurrentIndex(-1);
        anterior_[k] = -1;
        camArqMes_[k].clear();
        const bool mostrado = mensal || i < 6;
        pnlCam[k]->setVisible(mostrado);
        RzPanel[k]->setText(mostrado ? legendaLista(i, mensal) + anterior : QString());
    }
    contexto_.reset();
    lblStatus->clear();
    gParte->Initialize(0, 100);
    // One step per period file; arquivoConcluido adds them one at a time.
    GTodos->Initialize(0, pad::PeriodosBalVer(modo_));
    BtnCriar->setEnabled(false);
    mostraValidado(false);
}

// Keeps the flag and the button's picture in step. It leaves BtnCriar alone, so callers set that
// themselves.
void TFrmBVMOVANT::mostraValidado(bool v)
{
    validado_ = v;
    BtnValidar->setIcon(style()->standardIcon(v ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxQuestion));
}

// contexto_ stays filled here; it is the disabled button that makes BtnCriarClick return.
void TFrmBVMOVANT::Desabilitar()
{
    BtnCriar->setEnabled(false);
    mostraValidado(false);
}

// Gives twelve entries in list order whatever the mode, with an empty string where nothing is
// selected, so entry j belongs to period j + 1. Leaving out the empty ones would shift the
// periods.
QStringList TFrmBVMOVANT::caminhos() const
{
    QStringList l;
    for (QComboBox *c : ComboCaminho)
        l << (c->currentIndex() >= 0 ? c->currentText() : QString());
    return l;
}

void TFrmBVMOVANT::ComboCaminhoChange(int m, int indice)
{
    if (m < 1 || m > 12)
        return;
    const auto k = static_cast<std::size_t>(m - 1);
    QComboBox *c = ComboCaminho[k];
    // Done before anything is decided about the file, so a cancelled or refused choice also calls
    // for a new validation.
    Desabilitar();
    if (indice < 0 || indice >= c->count())
        return;
    QString caminho = c->itemText(indice);
    if (caminho == kOutroDiretorio) {
        const QString escolhido = escolheArquivo ? escolheArquivo(this, RetornaCaminho(QStringLiteral("D"))) : QString();
        if (escolhido.isEmpty()) {
            anterior_[k] = indice;
            destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("OPERAÇÃO CANCELADA!"),
                                QStringLiteral("Arquivo do mês de ") + mes(m - 1) + QStringLiteral(" não foi selecionado"),
                                BotaoMensagem::Ok);
            return;
        }
        // The path keeps its letter case: on this system it names the file only so.
        caminho = escolhido;
        // The new path becomes the current entry before it is checked. If it is refused, only the
        // index goes back and the path stays in the list as an entry.
        c->addItem(caminho);
        c->setCurrentIndex(c->count() - 1);
    }
    if (pad::ConfereDuplicidade(m)) {
        QStringList outros;
        const QStringList atuais = caminhos();
        // The combo box already shows the new path, so caminhos() contains it; skipping j == m - 1
        // keeps the file from being compared with itself. For m = 3 the entry left out is j = 2.
        for (int j = 0; j < pad::PeriodosBalVer(modo_); ++j)
            if (j != m - 1 && pad::ConfereDuplicidade(j + 1))
                outros << atuais[j];
        const pad::ResultadoAnt r = pad::ValidaArquivosBAL_VER_II(caminho.trimmed(), outros);
        if (!r.ok) {
            // A refused file is never used: the list goes back to what it held.
            c->setCurrentIndex(anterior_[k]);
            MostraMensagem(r.mensagem, TipoMensagem::Aviso);
            return;
        }
    }
    // Reached only by an accepted choice, so a later refusal has a good index to go back to.
    camArqMes_[k] = caminho;
    anterior_[k] = c->currentIndex();
}

void TFrmBVMOVANT::BtnValidarClick()
{
    // Without a scope nothing changes: neither the context nor the state of the buttons.
    const std::optional<pad::ContextoBVMOVANT> ctx = escopo_ ? escopo_() : std::nullopt;
    if (!ctx)
        return;
    contexto_ = ctx;
    // The dialog's own year and mode replace whatever the scope brought, so the build uses the
    // same periods as the lists on screen.
    contexto_->exercicio = exercicio_;
    contexto_->modo = modo_;
    // The files must belong to the year before: for exercise 2021 the check gets 2020. Duplicates
    // are looked for only once this check has passed.
    pad::ResultadoAnt r = pad::ValidaArquivosBAL_VER(caminhos(), modo_, exercicio_ - 1);
    if (r.ok)
        r = pad::ValidaDuplicidadesBAL_VER(caminhos(), modo_);
    if (!r.ok) {
        MostraMensagem(r.mensagem, TipoMensagem::Aviso);
        return;
    }
    BtnCriar->setEnabled(true);
    mostraValidado(true);
    MostraMensagem(QStringLiteral("Arquivos BAL_VER.txt do ano anterior carregados com sucesso!"),
                   TipoMensagem::Informacao);
}

void TFrmBVMOVANT::BtnCriarClick()
{
    // A disabled button sends no click, but this method is public and can be called directly.
    if (!contexto_ || !BtnCriar->isEnabled())
        return;
    const int n = pad::PeriodosBalVer(modo_);
    // Cuts the twelve entries down to the periods of the mode, six or twelve, dropping those of
    // the hidden lists.
    QStringList l = caminhos().mid(0, n);
    for (QString &c : l)
        c = c.trimmed();
    GTodos->Initialize(0, n);
    GTodos->setProgress(0);
    lblStatus->clear();
    // Passing this as the observer works only inside the class, because ObservadorCarga is a
    // private base. The callbacks below are how the build reports back.
    const pad::ResultadoAnt r = pad::CriaArquivoBVMOVANT(db_, *contexto_, l, this);
    if (!r.ok) {
        MostraMensagem(r.mensagem, TipoMensagem::Aviso);
        return;
    }
    mostraValidado(true);
    MostraMensagem(QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso!"), TipoMensagem::Informacao);
}

void TFrmBVMOVANT::legenda(const QString &texto)
{
    lblStatus->setText(texto);
    // setText only schedules a paint for the event loop; repaint draws at once, while the build is
    // still running.
    lblStatus->repaint();
}

void TFrmBVMOVANT::progressoArquivo(int posicao, int maximo)
{
    // Position 0 marks the start of another file and sets the gauge's range anew. An empty file,
    // with maximo 0, gets the range 0 to 1 so that it is never zero wide.
    if (posicao == 0)
        gParte->Initialize(0, std::max(maximo, 1));
    gParte->setProgress(posicao);
    gParte->repaint();
}

void TFrmBVMOVANT::arquivoConcluido()
{
    GTodos->Add(1);
    GTodos->repaint();
}

} // namespace qorva
