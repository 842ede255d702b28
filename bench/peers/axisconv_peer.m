function [xout, yout, eout] = axisconv_peer(x, y, e, units_in, emode, delta, x1, x2, twotheta, efix, units_out)
  % Units conversion of a histogram spectrum between ordinary units (every
  % code but the momentum transfers of modes 1 and 2), in whole-vector
  % operations: the two units' power laws in the flight time combine into one,
  % out = offset_out + sign_out * scale * (sign_in * (in - offset_in))^expo,
  % applied to the boundaries that lie on the valid side of offset_in; signal
  % and errors keep counts per bin; a descending result is reversed.
  emode = round(emode(1));
  delta = delta(1); x1 = x1(1); x2 = x2(1); twotheta = twotheta(1); efix = efix(1);
  if emode == 0
    bad = x1 + x2 < 1e-10;
  elseif emode == 1 || emode == 2
    bad = efix < 1e-10 || x1 < 1e-10 || x2 < 1e-10;
  else
    bad = true;
  end
  if bad
    error('axisconv_peer: Check the parameters: emode, delta, x1, x2, twotheta, efix');
  end
  [code_in, pin] = coefficients(units_in, emode, delta, x1, x2, efix);
  [code_out, pout] = coefficients(units_out, emode, delta, x1, x2, efix);
  nx = rows(x);
  x = x(1:nx);
  if strcmp(code_in, code_out)
    xout = x;
    yout = y(1:nx-1);
    eout = e(1:nx-1);
    return;
  end
  % pin, pout: path power, sine power, time power, factor, sign, offset.
  L = [x1 + x2, x2, x1](emode + 1);
  expo = pout(3) / pin(3);
  scale = pout(4) * pin(4) ^ (-expo);
  nL = round(pout(1) - pin(1) * expo);
  if nL != 0
    scale = L ^ nL * scale;
  end
  nS = round(pout(2) - pin(2) * expo);
  if nS != 0
    S = abs(sin(0.5 * twotheta));
    if !(S > 1e-10)
      error('axisconv_peer: Check the parameters: emode, delta, x1, x2, twotheta, efix');
    end
    scale = S ^ nS * scale;
  end
  imin = 1;
  imax = nx;
  if pin(5) > 0
    imin = lookup(x, pin(6) + 1e-10);
    if imin == 0 || x(imin) < pin(6) + 1e-10
      imin = imin + 1;
    end
  else
    imax = lookup(x, pin(6) - 1e-10);
  end
  if imin >= imax
    error('axisconv_peer: Invalid range of input and/or output units');
  end
  z = x(imin:imax) - pin(6);
  switch round(2 * expo)
    case 4
      f = (pout(5) * scale) * (z .* z);
    case -4
      f = (pout(5) * scale) ./ (z .* z);
    case 2
      f = (pin(5) * pout(5) * scale) * z;
    case -2
      f = (pin(5) * pout(5) * scale) ./ z;
    case 1
      f = (pout(5) * scale) * sqrt(abs(z));
    case -1
      f = (pout(5) * scale) ./ sqrt(abs(z));
    otherwise
      error('axisconv_peer: Problems in x-axis conversion');
  end
  if pout(6) != 0
    xout = pout(6) + f;
  else
    xout = f;
  end
  j = (imin:imax - 1)';
  ratio = abs(diff(x(imin:imax)) ./ diff(xout));
  yout = ratio .* y(j);
  eout = ratio .* e(j);
  if xout(end) < xout(1)
    xout = xout(end:-1:1);
    yout = yout(end:-1:1);
    eout = eout(end:-1:1);
  end
end

function [code, p] = coefficients(units, emode, delta, x1, x2, efix)
  % p = [path power, sine power, time power, factor, sign, offset].
  persistent tables transfer
  E = 5227037.095243507;
  if isempty(tables)
    common = struct('t', [0 0 1 1], 'v', [1 0 -1 1000000], 'tau', [-1 0 1 0.000001], ...
                    'lam', [-1 0 1 0.003956033979027558], 'k', [1 0 -1 1588.2536248397116], ...
                    'e', [2 0 -2 E]);
    tables = {common, common, common};
    tables{1}.d = [-1 -1 1 0.001978016989513779];
    tables{1}.q = [1 1 -1 3176.5072496794232];
    tables{1}.sq = [2 2 -2 10090198.307265934];
    for mode = 1:2
      for name = {'v', 'tau', 'lam', 'k', 'e'}
        tables{mode + 1}.([name{1} num2str(3 - mode)]) = common.(name{1});
      end
      tables{mode + 1}.w = [2 0 -2 E];
      tables{mode + 1}.wn = [2 0 -2 42158901.688724406];
      tables{mode + 1}.thz = [2 0 -2 1263892.076384304];
    end
    transfer = struct('w', 1, 'wn', 8.065544766668696, 'thz', 0.24179894907086444);
  end
  text = units(1:min(end, 10));
  kept = find(text != ' ');
  code = lower(text(min(kept):max(kept)));
  table = tables{emode + 1};
  if numel(code) < 1 || numel(code) > 4 || !isfield(table, code)
    error('axisconv_peer: Check validity of input and/or output units for units conversion');
  end
  sign = 1;
  offset = 0;
  if strcmp(code, 't')
    if emode == 0
      offset = delta;
    else
      offset = [x1, x2](emode) * sqrt(E / efix) + delta;
    end
  elseif emode > 0 && isfield(transfer, code)
    if emode == 1
      sign = -1;
      offset = transfer.(code) * efix;
    else
      offset = -transfer.(code) * efix;
    end
  end
  p = [table.(code), sign, offset];
end
