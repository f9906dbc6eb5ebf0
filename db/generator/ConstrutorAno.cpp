// The year builder's order of work and the writing helpers every subsystem
// uses.

#include "ConstrutorAno.h"

#include <QLocale>

namespace qorva::datagen::detail {

// Builds one fiscal year's database: executa() runs the subsystem steps in a fixed order, their
// rows pass through insere() to the single loader ins_, and accounting events gather in eventos_
// through novoEvento(). Both factors are raised to at least 1. escala_ has to stay declared before
// licBase_ and nlicBase_, since separado() reads it while they are initialised; a factor of 3
// turns the base 5000 into 15000. The seed depends on the year alone.
ConstrutorAno::ConstrutorAno(const QString &caminho, int ano, Tamanho tamanho, int escalaLicitacoes, Uf uf, int escala)
    : uf_(uf), ano_(ano), escalaLicitacoes_(std::max(1, escalaLicitacoes)), escala_(std::max(1, escala)),
      licBase_(separado(tamanho == Tamanho::Grande ? 100000 : 5000)), nlicBase_(separado(tamanho == Tamanho::Grande ? 200000 : 15000)),
      tamanho_(tamanho), conf_(escalado(confTamanho(tamanho), escala_)),
      sorteador_(0x51A0C0DEull ^ (static_cast<std::uint64_t>(ano) * 0x9E3779B1ull)), ins_(caminho), caminho_(caminho)
{
}

void ConstrutorAno::executa()
{
    instalacao();
    entidades();
    classificacao();
    fornecedores();
    planoContas();
    // Has to follow planoContas(): contaComNiveis() skips codes already in codigosPlano_, so run
    // earlier it would insert chart rows that planoContas() then inserts again.
    contasBancarias();
    etapa("cadastros e plano de contas");
    licitacao();
    despesa();
    etapa("orçamento e despesa");
    extraorcamentario();
    receita();
    etapa("receita e extraorçamentário");
    aberturaEEncerramento();
    diario();
    restosNasLinhasExtra();
    decretosCreditoExtraordinario();
    cadastroSuplementar();
    tabelasCodigosModulo();
    etapa("diário contábil e tabelas do módulo");
    licitacoesLicitacon();
    itensEnviadosEUnidadesLicitacon();
    lotesEItensLicitacon();
    pessoasEComissoesLicitacon();
    itensContratoLicitacon();
    etapa("licitações");
    indicesConstitucionais();
    anexoPessoal();
    trajetoriaPessoal();
    programasSaudeRcl();
    anexosGestaoFiscal();
    pessoalEstados();
    restosAPagar();
    ins_.confirma();
    etapa("dados dos anexos");
    documentosComissao();
    verbasIndenizatoriasRO();
    notasRelatorios();
    vinculosProgramasSaude();
    documentosEventosLicitacao();
    alteracoesContratoLicitacon();
    contratosLicitacon();
    if (tamanho_ == Tamanho::Grande)
        tamanhosDocumentos();
    // The last insert has to come before this. linhas() only reads a counter, so etapa() can still
    // count the group after the loader is closed.
    ins_.fecha();
    etapa("documentos, notas e contratos");
}

void ConstrutorAno::etapa(const char *nome)
{
    const long long linhas = ins_.linhas() - linhasAteAqui_;
    // The mark moves even when nobody listens, so each count starts at the previous call: totals
    // of 320 and then 500 report 180.
    linhasAteAqui_ = ins_.linhas();
    if (!progresso_)
        return;
    QString linha = QStringLiteral("%1: %2").arg(ano_).arg(QString::fromUtf8(nome));
    if (linhas > 0)
        linha += QStringLiteral(" (%1 linhas)").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(linhas));
    progresso_(linha);
}

const std::vector<ref::Receita> &ConstrutorAno::receitas() const
{
    if (!plano2018())
        return ref::receitas();
    if (uf_ == Uf::RS)
        return ref::receitas2018();
    // Filled once and kept, so later calls neither append the extra records again nor disturb the
    // reference already returned.
    if (receitasUf_.empty()) {
        // The other states' models also read the bench amendments and,
        // in 2018, the servers' contributions under that year's code.
        receitasUf_ = ref::receitas2018();
        receitasUf_.push_back({1, "1718.08.2.1.00.00.00.00",
                               "TRANSFERÊNCIAS DECORRENTES DE EMENDAS PARLAMENTARES DE BANCADA - PRINCIPAL", "0001",
                               "0401", "4521201000000", 10000000, 40000000});
        if (ano_ == 2018)
            receitasUf_.push_back({3, "1210.04.2.1.00.00.00.00",
                                   "CONTRIBUIÇÃO DO SERVIDOR ATIVO CIVIL PARA O RPPS - PRINCIPAL",
                                   "0050", "1101", "4211101000000", 50000000, 90000000});
    }
    return receitasUf_;
}

const std::vector<ref::Deducao> &ConstrutorAno::deducoes() const
{
    return plano2018() ? ref::deducoes2018() : ref::deducoes();
}

const std::vector<ref::Nomeado> &ConstrutorAno::gruposReceita() const
{
    return plano2018() ? ref::gruposReceita2018() : ref::gruposReceita();
}

void ConstrutorAno::insere(const char *tabela, const char *colunas, const db::Valores &valores)
{
    // Names are read as Latin-1, unlike the UTF-8 texts that u() decodes, so they should stay
    // plain ASCII.
    ins_.insere(QLatin1String(tabela), QLatin1String(colunas), valores);
}

Evento &ConstrutorAno::novoEvento(const QDate &data, int ug, const QString &evento, const QString &discri)
{
    eventos_.push_back({});
    Evento &e = eventos_.back();
    e.data = data;
    e.ug = ug;
    e.evento = evento;
    e.discri = discri.left(180);
    // Taken after the append, so the first event gets 1.
    e.ordem = static_cast<long long>(eventos_.size());
    return e;
}

} // namespace qorva::datagen::detail
