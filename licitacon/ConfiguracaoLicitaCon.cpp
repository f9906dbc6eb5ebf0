/*
 * Keeps the window's settings in an INI file between sessions. Reading copies three keys into a
 * plain struct. Writing, of all three or of one key alone, loads the file again, changes it in
 * memory and saves it whole.
 */
#include "ConfiguracaoLicitaCon.h"

#include "ArquivoIni.h"
#include "PastaUsuario.h"

namespace qorva::licitacon {

QString ConfiguracaoLicitaCon::arquivoPadrao() { return exportacao::pastaUsuario() + QStringLiteral("QORVAPARAM.ini"); }

ConfiguracaoLicitaCon ConfiguracaoLicitaCon::le(const QString &arquivo)
{
    const ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ConfiguracaoLicitaCon c;
    c.PNLERRO = ini.valor(kSecaoQorva, QStringLiteral("PNLERRO"));
    c.GERALICITACONPOR = ini.valor(kSecaoQorva, QStringLiteral("GERALICITACONPOR"));
    c.CAMINHOLC = ini.valor(kSecaoQorva, QStringLiteral("CAMINHOLC"));
    return c;
}

void ConfiguracaoLicitaCon::grava(const QString &arquivo) const
{
    // The fresh load carries over the keys this struct does not hold; saving from an empty
    // ArquivoIni would drop them.
    ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ini.defineValor(kSecaoQorva, QStringLiteral("PNLERRO"), PNLERRO);
    ini.defineValor(kSecaoQorva, QStringLiteral("GERALICITACONPOR"), GERALICITACONPOR);
    ini.defineValor(kSecaoQorva, QStringLiteral("CAMINHOLC"), CAMINHOLC);
    ini.grava(arquivo);
}

void GravaChaveQorva(const QString &arquivo, const QString &chave, const QString &valor)
{
    ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ini.defineValor(kSecaoQorva, chave, valor);
    ini.grava(arquivo);
}

int PercentualPainelErro(const QString &PNLERRO)
{
    const QString v = PNLERRO.trimmed();
    bool ok = false;
    // toInt takes whole numbers only: "45" gives 45, while "45.5" or an empty text clears ok and
    // gives 70.
    const int p = v.toInt(&ok);
    // A stored 100 is what a session without findings leaves behind: the
    // pane must still open for the first finding of the next one.
    if (!ok || p == 99 || p <= 0 || p >= 100)
        return 70;
    return p;
}

} // namespace qorva::licitacon
