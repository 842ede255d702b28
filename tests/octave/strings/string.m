% A stand-in for MATLAB's string class, which Octave lacks: a scalar holds one
% text, which char gives back; char of one made from anything else fails, as
% MATLAB's does for a missing string.
classdef string
  properties
    text = '';
  end
  methods
    function s = string(text)
      s.text = text;
    end
    function c = char(s)
      if !ischar(s.text)
        error('string:missing', 'this string has no characters');
      end
      c = s.text;
    end
  end
end
