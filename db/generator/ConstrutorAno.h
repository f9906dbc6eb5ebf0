// The generator's state shared by the files that each write one
// subsystem's data: the helpers, the records a year is built from and the
// builder of one fiscal year's database. Internal to the generator.

#pragma once

#include "Gerador.h"

#include "BaseDados.h"
#include "CargaEmLote.h"
#include "Configuracao.h"
#include "DadosMapeamento.h"
#include "Banco.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "ArquivoIni.h"
#include "Inicio.h"
#include "DestinoMensagens.h"
#include "Renumeracao.h"
#include "Sorteador.h"
#include "InstaladorEsquema.h"
#include "DadosReferencia.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

namespace qorva::datagen::detail {

using Centavos = std::int64_t;

inline QString u(const char *textoUtf8) { return QString::fromUtf8(textoUtf8); }
inline db::Valor comoDinheiro(Centavos c) { return Decimal::deCentavos(c); }
inline db::Valor comoTexto(const QString &s) { return s; }
inline db::Valor comoTextoOuNulo(const QString &s) { return s.isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(s); }
inline db::Valor comoInteiro(qint64 v) { return v; }
inline db::Valor comoData(const QDate &d) { return d; }
inline const db::Valor kNulo = db::Nulo{};

struct ConfTamanho {
    int fornecedores;
    int empenhos;
    int limiteAcoes;      // actions per entity, 0 = all
    int limiteElementos;     // elements per action, 0 = all
    int limiteRecursos;    // resources per element, 0 = all
    int limiteReceitas;     // revenue records per entity, 0 = all
    int recebimentosPorMes; // per revenue record
    int mesesRecebimento;    // months of the year with receipts
    int limiteExtra;       // extra-budgetary records per entity, 0 = all
    int decretos;
    int divisorValores; // keeps the year's totals near a real municipality's
};

inline ConfTamanho confTamanho(Tamanho tamanho)
{
    switch (tamanho) {
    case Tamanho::Pequeno:
        return {8, 24, 3, 2, 1, 3, 1, 3, 2, 1, 1};
    case Tamanho::Demonstracao:
        return {250, 4000, 0, 0, 0, 0, 3, 12, 0, 12, 2};
    case Tamanho::Grande:
        return {4000, 100000, 0, 0, 0, 0, 40, 12, 0, 60, 50};
    }
    return {};
}

// A municipality K times as large: K times the suppliers, commitments,
// receipts a month and decrees; the limits on the registers stay.
inline ConfTamanho escalado(ConfTamanho c, int k)
{
    c.fornecedores *= k;
    c.empenhos *= k;
    c.recebimentosPorMes *= k;
    c.decretos *= k;
    return c;
}

inline QString preenche(qint64 v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); }

// Eleven revenue levels: how many characters of the 23-character code
// each keeps.
constexpr int kCorteReceita[12] = {0, 1, 2, 3, 4, 7, 9, 11, 14, 17, 20, 23};
inline const QString kModeloReceita = QStringLiteral("0000.00.0.0.00.00.00.00");

inline QString ancestralReceita(const QString &codigo, int nivel)
{
    const int n = kCorteReceita[nivel];
    return codigo.left(n) + kModeloReceita.mid(n);
}

inline int nivelReceita(const QString &codigo)
{
    for (int k = 1; k <= 11; ++k)
        if (ancestralReceita(codigo, k) == codigo)
            return k;
    return 11;
}

// Nine account levels of a 13-digit code.
constexpr int kCorteConta[10] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 13};

inline QString ancestralConta(const QString &codigo, int nivel)
{
    const int n = kCorteConta[std::min(nivel, 9)];
    return codigo.left(n) + QString(13 - n, QLatin1Char('0'));
}

inline int nivelConta(const QString &codigo)
{
    for (int k = 1; k <= 9; ++k)
        if (ancestralConta(codigo, k) == codigo)
            return k;
    return 9;
}

// CNPJ and CPF with valid check digits, formatted.
inline QString digitosVerificadores(const QString &digitos, const std::vector<int> &pesos)
{
    int soma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i)
        soma += digitos.at(static_cast<qsizetype>(i)).digitValue() * pesos[i];
    const int r = soma % 11;
    return QString::number(r < 2 ? 0 : 11 - r);
}

inline QString geraCnpj(Sorteador &sorteador)
{
    QString d = preenche(sorteador.abaixoDe(100000000), 8) + QStringLiteral("0001");
    d += digitosVerificadores(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    d += digitosVerificadores(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

inline QString geraCpf(Sorteador &sorteador)
{
    QString d = preenche(sorteador.abaixoDe(1000000000), 9);
    d += digitosVerificadores(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    d += digitosVerificadores(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

inline QDate dataSorteada(Sorteador &sorteador, int ano, int mes)
{
    const QDate primeira(ano, mes, 1);
    return primeira.addDays(sorteador.abaixoDe(primeira.daysInMonth()));
}

// A resource with the link-table form of its code.
struct FonteVinculo {
    QString fon, vingrupo, vincodigo, fonro;
};

inline const ref::Recurso &recursoDe(const QString &fon)
{
    for (const auto &r : ref::recursos())
        if (u(r.fon) == fon)
            return r;
    throw std::runtime_error("recurso desconhecido: " + fon.toStdString());
}

inline FonteVinculo fonteVinculo(const QString &fon, const QString &fonro = QStringLiteral("0000"))
{
    const auto &r = recursoDe(fon);
    return {fon, u(r.vingrupo), u(r.vincodigo), fonro};
}

inline const ref::Elemento &elementoDe(const QString &codigo)
{
    for (const auto &e : ref::elementos())
        if (u(e.codigo) == codigo)
            return e;
    throw std::runtime_error("elemento desconhecido: " + codigo.toStdString());
}

// One accounting event: its entries share a sequence number and a document.
struct Lancamento {
    QString balco;
    Centavos debito = 0;
    Centavos credito = 0;
    FonteVinculo fonteVinculo;
};

struct Evento {
    QDate data;
    int ug = 0;
    int ie = 2;
    QString evento, anoDoc, ndoc, discri;
    int pkemp = 0;
    std::vector<Lancamento> lancamentos;
    long long ordem = 0; // creation order, to sort stably

    // A debit and the matching credit; a negative amount reverses them.
    void par(const QString &debito, const QString &credito, Centavos montante, const FonteVinculo &r = {})
    {
        if (montante == 0)
            return;
        if (montante < 0) {
            par(credito, debito, -montante, r);
            return;
        }
        lancamentos.push_back({debito, montante, 0, r});
        lancamentos.push_back({credito, 0, montante, r});
    }
};

struct Ficha {
    int ficha = 0;
    int empresa = 0;
    int poder = 0;
    QString orgao, unidade, funcao, subfuncao, programa, projativ;
    QString elemento; // "C.G.MM.EE"
    QString fon;
    QString credito = QStringLiteral("OR");
    Centavos empenhado = 0;
    Centavos dotac = 0;
    Centavos altdo = 0;
};

struct Pagamento {
    int ordpgseq = 0;
    QDate data;
    std::vector<std::pair<int, Centavos>> parcelas; // bank account, amount
};

struct Liquidacao {
    int numsub = 0;
    int numliq = 0;
    QDate data;
    Centavos montante = 0;
    Centavos anulado = 0;
    QString produ;
    bool notaFiscal = false;
    std::vector<Pagamento> pagamentos;
};

struct Empenho {
    int pkemp = 0;
    int nempg = 0;
    int empresa = 0;
    std::size_t ficha = 0; // index into fichas
    int codif = 0;
    QDate data;
    Centavos montante = 0;
    QChar tipo = QLatin1Char('O');
    QString desdobro;
    QString subdesdobro;
    QString produ;
    int numlic = 0;
    QString licit;
    int convenio = 0;
    QString contrato;
    QString fonro; // empty: the budget line's
    QString balcoCredito;
    int anoResto = 0; // a remaining payable of that earlier year
    std::vector<Liquidacao> liquidacoes;
    // Later movements under the same number.
    Centavos anulacao = 0;
    QDate dataAnulacao;
    int pkempAnulacao = 0;
    Centavos reforco = 0;
    int pkempReforco = 0;
};

struct Contrato {
    QString codigo;
    int codif = 0;
    int numlic = 0;
    int empresa = 0;
};

inline QString ufNome(Uf uf)
{
    switch (uf) {
    case Uf::SP: return QStringLiteral("SÃO PAULO");
    case Uf::RO: return QStringLiteral("RONDÔNIA");
    case Uf::GO: return QStringLiteral("GOIÁS");
    case Uf::PI: return QStringLiteral("PIAUÍ");
    case Uf::MA: return QStringLiteral("MARANHÃO");
    case Uf::RS: break;
    }
    return QStringLiteral("RIO GRANDE DO SUL");
}

inline QString ufPreposicao(Uf uf)
{
    return uf == Uf::SP || uf == Uf::RO || uf == Uf::GO ? QStringLiteral("DE ") : QStringLiteral("DO ");
}

class ConstrutorAno {
public:
    ConstrutorAno(const QString &caminho, int ano, Tamanho tamanho, int escalaLicitacoes = 1, Uf uf = Uf::RS, int escala = 1);
    // Told after each group of tables, with the rows that group wrote.
    void defineProgresso(std::function<void(const QString &linha)> progresso) { progresso_ = std::move(progresso); }
    void executa();
private:
    // Both years hold a whole year of movement, so any month can be reported.
    QDate inicioAno() const { return QDate(ano_, 1, 1); }
    // 2018 to 2021 use the revenue chart of those years; later years keep
    // today's, so the exports' tests and benchmarks see the same data.
    bool plano2018() const { return ano_ >= 2018 && ano_ <= 2021; }
    const std::vector<ref::Receita> &receitas() const;
    mutable std::vector<ref::Receita> receitasUf_;
    const std::vector<ref::Deducao> &deducoes() const;
    const std::vector<ref::Nomeado> &gruposReceita() const;
    QDate fimAno() const { return QDate(ano_, 12, 31); }
    // Reports the group just written; the rows counted since the last one.
    void etapa(const char *nome);
    std::function<void(const QString &linha)> progresso_;
    long long linhasAteAqui_ = 0;

    void insere(const char *tabela, const char *colunas, const db::Valores &valores);
    Evento &novoEvento(const QDate &data, int ug, const QString &evento, const QString &discri);
    // DadosCadastros.cpp
    void instalacao();
    void entidades();
    void classificacao();
    static db::Valores linhaCatec(const QString &catec, const QString &nome, const QString &tipo);
    static QString codlo(int poder, const QString &orgao, const QString &unidade);
    QString nomePessoa(Sorteador &r);
    void fornecedores();
    void planoContas();
    void contasBancarias();
    int bancoDe(int empresa, const QString &fon) const;
    // DadosOrcamento.cpp
    void licitacao();
    void despesa();
    void montaFichas();
    QString descreve(Sorteador &r, const Ficha &f, const Empenho &c);
    void montaEmpenhos();
    void planejaExecucao(Sorteador &r, Empenho &c, std::map<int, int> &numliq, std::map<int, int> &ordpg);
    void montaAlteracoesDotacao();
    void gravaEmpenhos();
    db::Valor anoRestoEmBranco(const Empenho &c) const;
    void restosNasLinhasExtra();
    // DadosRelatorios.cpp
    void indicesConstitucionais();
    void anexosGestaoFiscal();
    // DadosOrcamento.cpp
    void restosAPagar();
    void decretosCreditoExtraordinario();
    void extraorcamentario();
    void receita();
    // DadosRelatorios.cpp
    std::array<QString, 3> bandeirasRO() const;
    // The fund link ("007" + "001") of the health programmes' revenue and
    // payroll, which RO's and PI's stored link lists name.
    static constexpr const char *kVinculoSaude = "007001";

    void programasSaudeRcl();
    void vinculosProgramasSaude();
    void pessoalEstados();
    void verbasIndenizatoriasRO();
    void trajetoriaPessoal();
    void anexoPessoal();
    // DadosCadastros.cpp
    void contaComNiveis(const QString &codigo, const QString &titulo, const char *isf);
    // DadosOrcamento.cpp
    void financiaFontes();
    void eventoRecebimento(const QDate &quando, int empresa, const QString &contaContabil, int conta, Centavos v, const FonteVinculo &rs, int id);
    // DadosDiario.cpp
    void aberturaEEncerramento();
    static db::Valor chave(const Evento &e);
    void diario();
    // DadosPAD.cpp
    void tabelasCodigosModulo();
    void cadastroSuplementar();
    // DadosLicitacon.cpp
    void licitacoesLicitacon();
    void itensEnviadosEUnidadesLicitacon();
    void lotesEItensLicitacon();
    void itensContratoLicitacon();
    void pessoasEComissoesLicitacon();
    // DadosRelatorios.cpp
    void notasRelatorios();
    // DadosLicitacon.cpp
    void documentosComissao();
    void documentosEventosLicitacao();
    void tamanhosDocumentos();
    void alteracoesContratoLicitacon();
    void contratosLicitacon();
    static constexpr const char *kNomeContador = "MÁRCIA REGINA DALL'AGNOL";
    static constexpr const char *kCrcContador = "RS-078451/O";

    // The first key of a range numbered apart from the rows the factor
    // multiplies: the range starts the factor times as far, so those rows,
    // the factor times as many, stay below it as they do at 1.
    int separado(int base) const { return base * escala_; }

    Uf uf_;
    int ano_;
    int escalaLicitacoes_;
    int escala_; // every movement times this (Opcoes::escala)
    // The LicitaCon procurements' numbers (register row, send row) start
    // after these; the large size's leave room for a multiple of the volume.
    int licBase_, nlicBase_;
    int contador_ = 0; // supplier code of the accountant the register names
    // The year after the data's: a database of an earlier year is closed.
    int anoCorrente_ = 0;
    Tamanho tamanho_;
    ConfTamanho conf_;
    Sorteador sorteador_;
    CargaEmLote ins_;
    QString caminho_;

    std::vector<int> pessoas_, empresas_;
    // The LicitaCon procurements' items and final prices, written with their
    // products, sessions, bidders and award status by lotesEItensLicitacon.
    struct ItemCompra {
        int numlic, item;
        bool emLote, global, deObra;
    };
    struct PrecoFinal {
        int numlic, codif, itemp, subem;
    };
    struct {
        std::vector<ItemCompra> itens;
        std::vector<PrecoFinal> finais;
    } compra_;
    std::map<std::pair<int, QString>, int> banco_; // (entity, resource) -> account
    struct Detalhe {
        int conta, empresa;
        QString fon, balco;
    };
    std::vector<Detalhe> detalhes_;   // the bank accounts' first details
    std::set<QString> codigosReceita_; // the revenue chart as written
    std::map<int, QString> contaBancaria_;          // account -> chart account
    std::vector<int> licitacoes_;
    std::map<int, int> especie_;
    std::vector<Contrato> contratos_;
    std::vector<Ficha> fichas_;
    std::set<QString> codigosPlano_; // accounts of the court's chart written by planoContas()
    std::vector<Empenho> empenhos_;
    std::deque<Evento> eventos_; // a deque: references to new events stay valid

public:
    void defineAnoCorrente(int y) { anoCorrente_ = y; }
};

// The demo's completions, after its years are built (DadosDemonstracao.cpp).
void numeraDiario(const QString &caminho);
void concilaOrdensCaixa(const QString &caminho, int ano);
void escreveParametrosVereadores(const QString &pasta, const QString &base);
QString exportaDezembroAnterior(const QString &saida, int anoAnterior, const QString &raiz);
void escreveConfiguracaoUsuario(const QString &pasta, const QString &pastaAnterior);

} // namespace qorva::datagen::detail
