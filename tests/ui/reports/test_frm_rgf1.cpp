// The "Despesa com Pessoal" window, offscreen, on an RS municipality of 2021
// with its 2020 database: the controls and how the consortium box and the
// entity filter change them, a consortium period and a managing unit printed
// and read back from the PDF with the figures worked out by hand, and every
// print that stops before anything is printed.

#include "FrmRGF01_ENTE.h"
#include "RelatorioTeste.h"

#include "AguardeTeste.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"
#include "Visualizacao.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace qorva;
using test::aguardes;
using namespace qorva::test::rgf1;
using qorva::teste::textoDoPdf;
using test::insere;
using test::n;
using test::t;
using test::v;

namespace {

class JanelaRgf1 : public ::testing::Test {
protected:
    // 2021: the spending of gastos2021 and city-hall pay of 999.00 in
    // November; 2020: city-hall pay of 77.00 in July and 400.00 in October;
    // a consortium credit of 500.00 in June on an account of the second
    // four-month period only; the current net revenue of 10,000.00 stored
    // for August and December.
    JanelaRgf1() : atual_("KVOL2021.FDB"), anterior_("KVOL2020.FDB")
    {
        db::Conexao &db = atual_.db();
        cadastro(anterior_.db(), 2020);
        cadastro(db, 2021);
        gastos2021(db);
        liquidado(db, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 11, 10), "999.00");
        liquidado(anterior_.db(), F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, 7, 10), "77.00");
        liquidado(anterior_.db(), F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, 10, 10), "400.00");
        insere(db, "CONPLA_TCE", {{"BALCO", t("853240103")}, {"TITCO", t("CONSÓRCIO")}, {"TIPO", t("A")}});
        insere(db, "CONDIA_TCE", {{"CODIGO", n(1)}, {"UG", n(PREFEITURA)}, {"BALCO", t("853240103")},
                                  {"DATAE", QDate(2021, 6, 5)}, {"DEBIT", v("0")}, {"CREDI", v("500.00")},
                                  {"IE", n(10)}});
        rclGravada(db, 52, "08", 2021, "10000.00");
        rclGravada(db, 52, "12", 2021, "10000.00");

        anteriorExibe_ = defineExibeVisualizacao([this](TfrmVisualizacao &j) {
            const QString pdf = saida_.filePath(QStringLiteral("r%1.pdf").arg(impressos_.size()));
            relatorio::GravaPdf(j.relatorio(), pdf);
            impressos_ << textoDoPdf(pdf).replace(QChar(0xFB01), QStringLiteral("fi"));
        });
    }
    ~JanelaRgf1() override { defineExibeVisualizacao(anteriorExibe_); }

    std::unique_ptr<TFrmRGF01_ENTE> janela(bool comAnterior = true)
    {
        rcl::ConexaoAnterior ant = [this, comAnterior]() -> db::Conexao * {
            return comAnterior ? &anterior_.db() : nullptr;
        };
        auto w = std::make_unique<TFrmRGF01_ENTE>(
            atual_.db(), ant, []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, QString());
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return w;
    }

    qint64 rclGravadas() { return atual_.db().primeiro(db::Sql("select count(*) from ANEXO_RREO_03"))->inteiro(0); }

    // The printed lines, blanks squeezed.
    static QStringList linhas(const QString &pdf)
    {
        QStringList l;
        for (const QString &s : pdf.split('\n'))
            if (!s.trimmed().isEmpty())
                l << s.simplified();
        return l;
    }
    // Each expected line found below the one before.
    static void emOrdem(const QStringList &l, const QStringList &esperadas)
    {
        qsizetype antes = -1;
        for (const QString &e : esperadas) {
            qsizetype i = -1;
            for (qsizetype k = antes + 1; k < l.size() && i < 0; ++k)
                if (l[k] == e)
                    i = k;
            EXPECT_GT(i, antes) << "not found in order: " << e.toStdString() << "\n" << l.join('\n').toStdString();
            if (i > antes)
                antes = i;
        }
    }

    test::BaseDeTeste atual_;
    test::BaseDeTeste anterior_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
    QTemporaryDir saida_;
    QStringList impressos_;
    ExibeVisualizacao anteriorExibe_;
};

// The 39 expenditure captions of the RS catalogue in code order, each with
// the total the figures give (0,00 unless listed), and after the income tax
// the unprocessed payables of III that the total takes off (listed as -35).
QStringList despesas(const std::map<int, const char *> &totais)
{
    const std::pair<int, const char *> captions[] = {
        {1, "DESPESAS - PESSOAL E ENCARGOS SOCIAIS"},
        {2, "DEDUÇÕES"},
        {3, "Aposentadorias do RPPS, Reserva Remunerada e Reformas dos Militares (com recursos do RPPS)"},
        {4, "Pensões do RPPS e do Militar"},
        {5, "Outros Benefícios Previdenciários - Pessoal Ativo (com recursos do RPPS)"},
        {6, "Outros Benefícios Previdenciários - Pessoal Inativo (com recursos do RPPS)"},
        {7, "Outros Benefícios Previdenciários - Pensionistas"},
        {8, "Outros Benefícios Assistenciais do Servidor e do Militar"},
        {9, "Abono de Permanência"},
        {10, "Licença-Prêmio Indenizada"},
        {11, "Representação Mensal"},
        {12, "INSS Sobre Sessão Extraordinária - Agentes Políticos"},
        {13, "INSS Sobre Convocação Extraordinária - Agentes Políticos"},
        {14, "Convocação Extraordinária"},
        {15, "Ajuda de Custo"},
        {16, "Remoções"},
        {17, "Sessões Extraordinárias"},
        {18, "Obrigações Tributárias e Contributivas"},
        {19, "Precatórios - Pensionista Civil"},
        {20, "Pensionista Civil"},
        {21, "Gratificação por Tempo de Serviço - Anuênio - Pensionista Civil"},
        {22, "Indenizações e Restituições Trabalhistas"},
        {23, "Contribuições Patronais para o RPPS - Pensionista"},
        {24, "Plano de Seguridade Social do Servidor - Pessoal Ativo"},
        {25, "Plano de Seguridade Social do Servidor - Pessoal Inativo"},
        {26, "Plano de Seguridade Social do Pensionista"},
        {27, "Multas sobre a Contribuição Patronal para o Plano de Seguridade Social do Servidor"},
        {28, "Juros sobre a Contribuição Patronal para o Plano de Seguridade Social do Servidor"},
        {29, "Amortização do Passivo Atuarial com RPPS - Alíquota Suplementar"},
        {30, "Rateio pela participação em consórcio público"},
        {31, "Precatórios - Ativo Civil"},
        {32, "Sentenças judiciais de pequeno valor"},
        {35, "III - TOTAL DAS NATUREZAS DE DESPESA (I - II)"},
        {40, "TOTAL DE RECEITA"},
        {41, "(-) IRRF sobre Rendimentos do Trabalho - Ativos/Inativos do Poder Executivo/Indiretas"},
        {-35, "(-) Restos a Pagar Não Processados das Naturezas de Despesa (III)"},
        {50, "RESTOS A PAGAR NÃO PROCESSADOS"},
        {51, "PESSOAL E ENCARGOS SOCIAIS"},
        {52, "CONTAS CONTÁBEIS DE CONTROLE"},
        {53, "INFORMAÇÃO DA EXECUÇÃO DO CONSÓRCIO PARA CONSOLIDAÇÃO"},
    };
    QStringList l;
    for (const auto &[codigo, caption] : captions) {
        const auto total = totais.find(codigo);
        l << QString::fromUtf8(caption) + QLatin1Char(' ') +
                 QString::fromLatin1(total == totais.end() ? "0,00" : total->second);
    }
    return l;
}

const char *const kAlerta = "LIMITE DE ALERTA (XI) = (0,90 x IX) (inciso II do §1º do art. 59 da LRF)";
const char *const kPrudencial = "LIMITE PRUDENCIAL (X) = (0,95 x IX) (parágrafo único do art. 22 da LRF)";
const char *const kMaximo = "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)";

} // namespace

TEST_F(JanelaRgf1, TheControlsAndHowTheConsortiumBoxAndTheFilterChangeThem)
{
    auto w = janela();
    EXPECT_EQ(w->windowTitle(), "Despesa com Pessoal");
    EXPECT_EQ(w->PnTitulo->text(), "Despesa com Pessoal");
    EXPECT_EQ(w->GroupBox3->title(), QStringLiteral("Mês de Referência"));
    ASSERT_EQ(w->cbref->count(), 12);
    EXPECT_EQ(w->cbref->itemText(0), "01 - Janeiro");
    EXPECT_EQ(w->cbref->itemText(11), "12 - Dezembro");
    EXPECT_EQ(w->cbref->currentIndex(), -1);
    EXPECT_EQ(w->cbPrefConsorcioPublico->text(), QStringLiteral(" Prefeitura faz parte de Consórcio Público"));
    EXPECT_FALSE(w->cbPrefConsorcioPublico->isChecked());
    EXPECT_TRUE(w->GroupBox3->isVisible());
    EXPECT_FALSE(w->OP->isVisible());
    EXPECT_FALSE(w->GroupBox4->isVisible());
    EXPECT_EQ(w->BtnImprimir->text(), "&Imprimir");
    EXPECT_EQ(w->btncancel->text(), "Fechar");
    // Hidden, with the values the print hands over.
    for (QWidget *oculto : std::initializer_list<QWidget *>{w->grunid, w->ImpNota, w->ImpErrata, w->cbDetalhado,
                                                            w->btnParametro})
        EXPECT_FALSE(oculto->isVisible()) << oculto->objectName().toStdString();
    EXPECT_TRUE(w->rbReal->isChecked());
    EXPECT_EQ(w->escolha().divisor, 1);

    // The consortium box swaps the month for the period; each kind of period
    // lists its own, with none chosen.
    w->cbref->setCurrentIndex(2);
    w->cbPrefConsorcioPublico->click();
    EXPECT_FALSE(w->GroupBox3->isVisible());
    EXPECT_TRUE(w->OP->isVisible());
    EXPECT_TRUE(w->GroupBox4->isVisible());
    EXPECT_TRUE(w->rbQuadrimestre->isChecked());
    auto itens = [](const QComboBox *c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    EXPECT_EQ(w->Panel4->text(), QStringLiteral("Quadrimestre de Referência"));
    EXPECT_EQ(itens(w->combomes), QStringList({"1 - Janeiro a Abril", "2 - Maio a Agosto", "3 - Setembro a Dezembro"}));
    EXPECT_EQ(w->combomes->currentIndex(), -1);
    w->combomes->setCurrentIndex(1);
    w->rbSemestre->click();
    EXPECT_EQ(w->Panel4->text(), QStringLiteral("Semestre de Referência"));
    EXPECT_EQ(itens(w->combomes), QStringList({"1 - Janeiro a Junho", "2 - Julho a Dezembro"}));
    EXPECT_EQ(w->combomes->currentIndex(), -1);
    w->combomes->setCurrentIndex(0);
    w->cbPrefConsorcioPublico->click();
    EXPECT_TRUE(w->GroupBox3->isVisible());
    EXPECT_FALSE(w->OP->isVisible());
    EXPECT_FALSE(w->GroupBox4->isVisible());
    EXPECT_EQ(w->combomes->currentIndex(), -1);

    // "Unidade Gestora" lists the units in code order, each with its type.
    EXPECT_EQ(w->rbEntidade->title(), "Filtro Entidade");
    EXPECT_EQ(w->rbConsolidado->text(), "Consolidado");
    EXPECT_EQ(w->rbExecutivo->text(), "Poder Executivo");
    EXPECT_EQ(w->rbLegislativo->text(), "Poder Legislativo");
    EXPECT_EQ(w->rbUnidade->text(), "Unidade Gestora");
    EXPECT_TRUE(w->rbConsolidado->isChecked());
    EXPECT_FALSE(w->EdtEntidade->isVisible());
    w->rbUnidade->click();
    EXPECT_TRUE(w->EdtEntidade->isVisible());
    EXPECT_EQ(itens(w->EdtEntidade), QStringList({"1 - PREFEITURA", QStringLiteral("2 - CÂMARA"), "3 - RPPS"}));
    EXPECT_EQ(w->EdtEntidade->itemData(1).toString(), "2");
    EXPECT_EQ(w->EdtEntidade->itemData(2).toString(), "8");
    EXPECT_EQ(w->EdtEntidade->currentIndex(), -1);
    w->rbLegislativo->click();
    EXPECT_FALSE(w->EdtEntidade->isVisible());
    EXPECT_EQ(w->EdtEntidade->count(), 0);
    EXPECT_EQ(w->escolha().filtro, rgf1::FiltroEntidade::Legislativo);

    // Esc closes it like "Fechar".
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(sink_.entradas.empty());
}

// The second four-month period computes August with that period: 2020's
// October and 2021 to August count, 2020's July and 2021's November do not,
// and the consortium credit reaches line 53. By hand:
//   line 1 = 1,000.00 + 200.00 + 50.00 + 70.00 + 300.00 + 400.00 = 2,020.00;
//   deductions = 200.00 (line 3) + 50.00 (line 4); line 35 = 1,770.00;
//   line 41 = 40.00; line 51 = 1,100.00 - 1,000.00 = 100.00; line 53 = 500.00;
//   DTP = (1,770.00 + 500.00) - (40.00 + 0) = 2,230.00, 22.30 % of 10,000.00;
//   maximum 60 % = 6,000.00, prudential 95 % of it 5,700.00, alert 90 % 5,400.00.
TEST_F(JanelaRgf1, AConsortiumPeriodPrintsItsLastMonthWithThePeriodsFigures)
{
    auto w = janela();
    w->cbPrefConsorcioPublico->click();
    w->combomes->setCurrentIndex(1);
    w->BtnImprimir->click();
    ASSERT_EQ(impressos_.size(), 1) << (sink_.entradas.empty() ? "" : sink_.entradas[0].texto.toStdString());
    EXPECT_TRUE(sink_.entradas.empty());
    EXPECT_EQ(aguardes(), 0);
    EXPECT_TRUE(w->isVisible());
    // The month computed is now the month chosen.
    EXPECT_EQ(w->cbref->currentText(), "08 - Agosto");

    const QStringList l = linhas(impressos_[0]);
    QStringList esperadas = {QStringLiteral("ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL Página 1 de 1"),
                             QStringLiteral("MUNICÍPIO DE TESTE"),
                             QStringLiteral("Mês de Referência 08 - Agosto"), QStringLiteral("Descrição Valor Contábil")};
    esperadas << despesas({{1, "2.020,00"},
                           {2, "250,00"},
                           {3, "200,00"},
                           {4, "50,00"},
                           {35, "1.770,00"},
                           {40, "40,00"},
                           {41, "40,00"},
                           {50, "100,00"},
                           {51, "100,00"},
                           {52, "500,00"},
                           {53, "500,00"}});
    esperadas << QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL 10.000,00") << QStringLiteral("Descrição Valor Contábil %")
              << "TOTAL DA DESPESA COM PESSOAL 2.230,00 22,30" << QString::fromUtf8(kAlerta) + " 5.400,00 54,00"
              << QString::fromUtf8(kPrudencial) + " 5.700,00 57,00" << QString::fromUtf8(kMaximo) + " 6.000,00 60,00";
    emOrdem(l, esperadas);
    EXPECT_FALSE(impressos_[0].contains("MESES"));
    // Nothing is stored by the window.
    EXPECT_EQ(atual_.db().primeiro(db::Sql("select count(*) from ANEXO_RGF_01"))->inteiro(0), 0);
}

// A managing unit: its code and type reach the engine (the city hall's
// executive limits), its name heads the report. December of unit 1, by hand:
//   line 1 = 1,000.00 + 200.00 + 999.00 = 2,199.00 (100.00 unliquidated);
//   deductions 200.00; line 35 = 1,999.00; line 41 = 40.00;
//   DTP = 1,999.00 - (40.00 + 100.00) = 1,859.00, 18.59 %;
//   maximum 54 % = 5,400.00, prudential 5,130.00 (51.30), alert 4,860.00 (48.60).
TEST_F(JanelaRgf1, AManagingUnitPrintsUnderItsNameWithItsLimits)
{
    auto w = janela();
    w->cbref->setCurrentIndex(11);
    w->rbUnidade->click();
    w->EdtEntidade->setCurrentIndex(0);
    w->BtnImprimir->click();
    ASSERT_EQ(impressos_.size(), 1) << (sink_.entradas.empty() ? "" : sink_.entradas[0].texto.toStdString());
    EXPECT_TRUE(sink_.entradas.empty());
    const QStringList l = linhas(impressos_[0]);
    emOrdem(l, {QStringLiteral("ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL Página 1 de 1"), "PREFEITURA",
                QStringLiteral("Mês de Referência 12 - Dezembro"), "DESPESAS - PESSOAL E ENCARGOS SOCIAIS 2.199,00",
                QStringLiteral("DEDUÇÕES 200,00"), "III - TOTAL DAS NATUREZAS DE DESPESA (I - II) 1.999,00",
                // The 100,00 the total takes off, printed: 1.999,00 - 40,00 - 100,00.
                QStringLiteral("(-) Restos a Pagar Não Processados das Naturezas de Despesa (III) 100,00"),
                QStringLiteral("INFORMAÇÃO DA EXECUÇÃO DO CONSÓRCIO PARA CONSOLIDAÇÃO 0,00"),
                QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL 10.000,00"), "TOTAL DA DESPESA COM PESSOAL 1.859,00 18,59",
                QString::fromUtf8(kAlerta) + " 4.860,00 48,60", QString::fromUtf8(kPrudencial) + " 5.130,00 51,30",
                QString::fromUtf8(kMaximo) + " 5.400,00 54,00"});
    EXPECT_FALSE(l.contains(QStringLiteral("MUNICÍPIO DE TESTE")));
}

// Each print that stops: the message, the list it points at, no wait window
// left, nothing computed (the months asked for have no stored revenue, so a
// computation would store it) and nothing printed; the window stays open.
// Last, a statement that fails midway: the translated error, no report.
TEST_F(JanelaRgf1, EveryPrintThatStopsSaysWhyAndPrintsNothing)
{
    struct Caso {
        const char *nome;
        std::function<void(TFrmRGF01_ENTE &)> escolhe;
        bool comAnterior;
        const char *mensagem; // the whole text, or its beginning for the engine's
        TipoMensagem tipo;
        std::function<QWidget *(TFrmRGF01_ENTE &)> foco; // nullptr: no focus asked
        std::function<void()> prepara = nullptr;
    };
    const Caso casos[] = {
        {"no month", [](TFrmRGF01_ENTE &) {}, true, "Especifique o Mês!", TipoMensagem::Aviso,
         [](TFrmRGF01_ENTE &w) { return w.cbref; }},
        {"no four-month period",
         [](TFrmRGF01_ENTE &w) {
             w.cbref->setCurrentIndex(5);
             w.cbPrefConsorcioPublico->click();
         },
         true, "Especifique o Quadrimestre!", TipoMensagem::Aviso, [](TFrmRGF01_ENTE &w) { return w.combomes; }},
        {"no half-year",
         [](TFrmRGF01_ENTE &w) {
             w.cbPrefConsorcioPublico->click();
             w.rbSemestre->click();
         },
         true, "Especifique o Semestre!", TipoMensagem::Aviso, [](TFrmRGF01_ENTE &w) { return w.combomes; }},
        {"no unit",
         [](TFrmRGF01_ENTE &w) {
             w.cbref->setCurrentIndex(5);
             w.rbUnidade->click();
         },
         true, "Especifique uma Unidade Gestora!", TipoMensagem::Informacao,
         [](TFrmRGF01_ENTE &w) { return w.EdtEntidade; }},
        {"engine refusal: no 2020 database nor typed values",
         [](TFrmRGF01_ENTE &w) { w.cbref->setCurrentIndex(2); }, false,
         "A base de 2020, bem como os valores digitados não foram encontrados.", TipoMensagem::Aviso, nullptr},
        // The consortium line reads a view that is gone.
        {"statement error",
         [](TFrmRGF01_ENTE &w) {
             w.cbPrefConsorcioPublico->click();
             w.combomes->setCurrentIndex(1);
         },
         true, "", TipoMensagem::Erro, nullptr,
         [this] {
             db::Conexao dono;
             dono.abre(atual_.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
             dono.executa("DROP VIEW CONPLA_TCE_MES");
         }},
    };
    const qint64 gravadas = rclGravadas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        sink_.entradas.clear();
        if (c.prepara)
            c.prepara();
        auto w = janela(c.comAnterior);
        c.escolhe(*w);
        w->BtnImprimir->click();
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_TRUE(sink_.entradas[0].texto.startsWith(QString::fromUtf8(c.mensagem))) << sink_.entradas[0].texto.toStdString();
        if (c.tipo == TipoMensagem::Erro) {
            EXPECT_TRUE(sink_.entradas[0].texto.contains("CONPLA_TCE_MES")) << sink_.entradas[0].texto.toStdString();
        }
        EXPECT_EQ(sink_.entradas[0].tipo, c.tipo);
        EXPECT_EQ(sink_.entradas[0].botoes, BotoesMensagem(BotaoMensagem::Ok));
        if (c.foco) {
            QWidget *foco = c.foco(*w);
            // A missing month or period drops its list down.
            if (auto *lista = qobject_cast<QComboBox *>(foco); lista && lista != w->EdtEntidade) {
                EXPECT_TRUE(lista->view()->isVisible());
                lista->hidePopup();
            }
            // The window's focus is on that list.
            EXPECT_EQ(w->focusWidget(), foco);
        }
        EXPECT_EQ(aguardes(), 0);
        EXPECT_TRUE(impressos_.isEmpty());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(rclGravadas(), gravadas);
    }
}
